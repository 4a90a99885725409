// Texts of the catalogue and the mod pages that hold numbers and dates.

const KB = 1024;
const MB = KB * 1024;

export function fileSizeText(bytes: number): string {
  if (bytes < KB) return `${bytes} B`;
  if (bytes < MB) return `${(bytes / KB).toFixed(1)} KB`;
  return `${(bytes / MB).toFixed(1)} MB`;
}

// As in Mar 9, 2023.
export function shortDateText(iso: string): string {
  return new Date(iso).toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' });
}

export const countText = (count: number) => count.toLocaleString('en-US');
