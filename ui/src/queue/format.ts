const KB = 1024;
const MB = KB * 1024;
const GB = MB * 1024;

export function formatBytes(bytes: number): string {
  if (bytes < KB) return `${bytes} B`;
  if (bytes < MB) return `${(bytes / KB).toFixed(0)} KB`;
  if (bytes < GB) return `${(bytes / MB).toFixed(2)} MB`;
  return `${(bytes / GB).toFixed(2)} GB`;
}

// Bytes per second; no speed yet reads as a dash.
export function formatSpeed(speed: number): string {
  if (speed <= 0) return '—';
  if (speed < KB) return `${speed.toFixed(0)} B/s`;
  if (speed < MB) return `${(speed / KB).toFixed(1)} KB/s`;
  if (speed < GB) return `${(speed / MB).toFixed(1)} MB/s`;
  return `${(speed / GB).toFixed(2)} GB/s`;
}
