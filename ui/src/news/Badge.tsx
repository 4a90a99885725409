import type { ReactNode } from 'react';

// The three kinds of news badge; cards and articles always show "update".
export const BADGE_LABELS = { update: 'Update', announcement: 'Announcement', release: 'Release' } as const;
export type BadgeKind = keyof typeof BADGE_LABELS;

export function NewsBadge({ kind }: { kind: BadgeKind }) {
  return <span className={`news-badge news-badge--${kind}`}>{BADGE_LABELS[kind]}</span>;
}

// A channel's name on its changelog.
export function ChannelBadge({ children }: { children: ReactNode }) {
  return <span className="news-badge news-badge--channel">{children}</span>;
}
