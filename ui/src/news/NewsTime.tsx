import { ClockIcon } from '../components/icons/queueIcons';
import { relativeTimeText } from '../queue/relativeTime';

// When an item was written, relative to now; nothing for an item without a time.
export function NewsTime({ createdAt, size }: { createdAt?: string; size?: number }) {
  if (!createdAt) return null;
  return (
    <span className="news-time">
      <ClockIcon size={size} /> {relativeTimeText(new Date(createdAt))}
    </span>
  );
}
