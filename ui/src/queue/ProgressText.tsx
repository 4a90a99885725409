import { Spinner } from '../components/Spinner';
import { formatBytes, formatSpeed } from './format';
import { percentage, type ProgressRecord } from './progressStore';

export interface ProgressLabel {
  text: string;
  // The full form of a download also shows sizes and speed.
  sizes?: string;
  speed?: string;
  downloading: boolean;
}

export function progressLabel(record: ProgressRecord | undefined, fallback = 'Loading', compact = false): ProgressLabel {
  if (!record) return { text: fallback, downloading: false };
  switch (record.state) {
    case 'downloading': {
      const percent = (percentage(record) ?? 0).toFixed(0);
      const speed = formatSpeed(record.speed);
      if (compact) return { text: `${percent}% (${speed})`, downloading: true };
      return {
        text: `Downloading ${percent}%`,
        sizes: `${formatBytes(record.current)} / ${formatBytes(record.total)}`,
        speed,
        downloading: true,
      };
    }
    case 'checking':
      return { text: 'Checking files...', downloading: false };
    case 'installing':
      return { text: 'Installing', downloading: false };
    case 'verifying':
      return { text: 'Verifying', downloading: false };
    default:
      return { text: 'Queued', downloading: false };
  }
}

export function ProgressText({
  record,
  fallback,
  compact,
}: {
  record: ProgressRecord | undefined;
  fallback?: string;
  compact?: boolean;
}) {
  const { text, sizes, speed, downloading } = progressLabel(record, fallback, compact);
  if (!sizes) return <span className="progress-text">{text}</span>;
  return (
    <span className="progress-text progress-text--full">
      <span className="progress-text__left">
        {downloading && <Spinner size={12} color="#2ED9FF" />}
        {text}
      </span>
      <span className="progress-text__right">
        <span>{sizes}</span>
        <span>{speed}</span>
      </span>
    </span>
  );
}
