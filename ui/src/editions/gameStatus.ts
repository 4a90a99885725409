export const GameStatus = {
  AVAILABLE: 0,
  DOWNLOADING: 1,
  UPDATING: 2,
  REPAIRING: 3,
  UNINSTALLING: 4,
  ERROR: 5,
  PLAYING: 6,
  LOADING: 7,
  NEW_UPDATE: 8,
  UPDATE_AVAILABLE: 9,
} as const;
export type GameStatus = (typeof GameStatus)[keyof typeof GameStatus];

// The states in which a task or a game owns the status, so nothing derives over them.
const BUSY: readonly GameStatus[] = [
  GameStatus.DOWNLOADING,
  GameStatus.UPDATING,
  GameStatus.REPAIRING,
  GameStatus.UNINSTALLING,
  GameStatus.PLAYING,
  GameStatus.LOADING,
];
export const isBusy = (status: GameStatus | undefined) => status !== undefined && BUSY.includes(status);

// The edition's passive events: what a view learns without the player doing anything.
export type StatusTrigger =
  | { kind: 'derivation'; exists: boolean | 'failed'; installed: string | null; latest: string | null }
  | { kind: 'poll'; installed: string | null; remote: string }
  | { kind: 'game-exited' }
  | { kind: 'not-running' };

// Exact comparison: versions differing only in letter case differ.
export const versionsDiffer = (installed: string | null, latest: string | null) =>
  !!installed && !!latest && installed !== latest;

// Undefined is "no status yet"; the answer is the status the trigger leads to (unchanged when it does not apply).
export function deriveStatus(from: GameStatus | undefined, trigger: StatusTrigger): GameStatus | undefined {
  switch (trigger.kind) {
    case 'derivation':
      if (isBusy(from)) return from;
      if (trigger.exists !== true) return GameStatus.NEW_UPDATE;
      return versionsDiffer(trigger.installed, trigger.latest) ? GameStatus.UPDATE_AVAILABLE : GameStatus.AVAILABLE;
    case 'poll':
      return from === GameStatus.AVAILABLE && versionsDiffer(trigger.installed, trigger.remote)
        ? GameStatus.UPDATE_AVAILABLE
        : from;
    case 'game-exited':
      return GameStatus.AVAILABLE;
    case 'not-running':
      return from === GameStatus.PLAYING ? GameStatus.AVAILABLE : from;
  }
}

// The tray's Play item follows the status: only an installed edition can be started from there.
export const trayPlayEnabled = (status: GameStatus | undefined) =>
  status === GameStatus.AVAILABLE || status === GameStatus.UPDATE_AVAILABLE;
