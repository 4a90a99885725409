import type { Task } from '../queue/taskQueueStore';
import { isWaiting } from '../queue/taskQueueStore';
import type { ChannelKey } from './channels';
import { GameStatus } from './gameStatus';

export type BadgeState = 'queued' | 'installed' | 'downloading' | 'update-available' | 'not-installed';

const BADGE_BY_STATUS: Partial<Record<GameStatus, BadgeState>> = {
  [GameStatus.AVAILABLE]: 'installed',
  [GameStatus.PLAYING]: 'installed',
  [GameStatus.DOWNLOADING]: 'downloading',
  [GameStatus.UPDATING]: 'downloading',
  [GameStatus.LOADING]: 'downloading',
  [GameStatus.REPAIRING]: 'downloading',
  [GameStatus.UNINSTALLING]: 'downloading',
  [GameStatus.UPDATE_AVAILABLE]: 'update-available',
  [GameStatus.NEW_UPDATE]: 'not-installed',
};

// A task waiting behind another shows as queued whatever the status says.
export function badgeState(status: GameStatus | undefined, tasks: Task[], task: Task | undefined): BadgeState | undefined {
  if (isWaiting(tasks, task)) return 'queued';
  return status === undefined ? undefined : BADGE_BY_STATUS[status];
}

// The entry counts as the page shown on its edition page, on the start page for the stable edition, on
// the mod pages of its channel and on its changelog.
export function isCurrentEdition(key: ChannelKey, pathname: string, search: string): boolean {
  const path = pathname.toLowerCase();
  if (path === `/k7/${key}` || path === `/changelog/${key}`) return true;
  if (path === '/') return key === 'stable';
  if (path.startsWith('/mods/')) return (new URLSearchParams(search).get('channel') ?? 'stable') === key;
  return false;
}

export type QuickAction = 'play' | 'download';

export function doubleClickAction(status: GameStatus | undefined): QuickAction | undefined {
  if (status === GameStatus.AVAILABLE || status === GameStatus.PLAYING) return 'play';
  if (status === GameStatus.NEW_UPDATE || status === GameStatus.UPDATE_AVAILABLE) return 'download';
  return undefined;
}
