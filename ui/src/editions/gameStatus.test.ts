import { describe, expect, it } from 'vitest';
import { GameStatus as S, deriveStatus, trayPlayEnabled, type GameStatus, type StatusTrigger } from './gameStatus';

const derivation = (exists: boolean | 'failed', installed: string | null, latest: string | null): StatusTrigger => ({
  kind: 'derivation',
  exists,
  installed,
  latest,
});
const poll = (installed: string | null, remote: string): StatusTrigger => ({ kind: 'poll', installed, remote });

describe('the status of an edition', () => {
  it.each<[GameStatus | undefined, StatusTrigger, GameStatus | undefined]>([
    // Derivation from every state that offers it.
    [undefined, derivation(false, null, '1.1'), S.NEW_UPDATE],
    [undefined, derivation('failed', '1.0', '1.1'), S.NEW_UPDATE],
    [S.AVAILABLE, derivation(true, '1.0', '1.1'), S.UPDATE_AVAILABLE],
    [S.ERROR, derivation(true, '1.1', '1.1'), S.AVAILABLE],
    [S.NEW_UPDATE, derivation(true, null, '1.1'), S.AVAILABLE],
    [S.UPDATE_AVAILABLE, derivation(true, '1.0', null), S.AVAILABLE],
    [S.AVAILABLE, derivation(true, '1.0', ''), S.AVAILABLE],
    [S.AVAILABLE, derivation(true, 'v1.0', 'V1.0'), S.UPDATE_AVAILABLE],
    // Tasks and games own the status.
    ...[S.DOWNLOADING, S.UPDATING, S.REPAIRING, S.UNINSTALLING, S.PLAYING, S.LOADING].map(
      (busy): [GameStatus, StatusTrigger, GameStatus] => [busy, derivation(false, null, null), busy],
    ),
    // Polling only reports an update of a playable, up-to-date edition with a recorded version.
    [S.AVAILABLE, poll('1.0', '1.1'), S.UPDATE_AVAILABLE],
    [S.AVAILABLE, poll('1.1', '1.1'), S.AVAILABLE],
    [S.AVAILABLE, poll(null, '1.1'), S.AVAILABLE],
    [S.NEW_UPDATE, poll('1.0', '1.1'), S.NEW_UPDATE],
    [S.DOWNLOADING, poll('1.0', '1.1'), S.DOWNLOADING],
    // The game's end makes any edition playable; a start check only corrects a stale "playing".
    [S.DOWNLOADING, { kind: 'game-exited' }, S.AVAILABLE],
    [undefined, { kind: 'game-exited' }, S.AVAILABLE],
    [S.PLAYING, { kind: 'not-running' }, S.AVAILABLE],
    [S.LOADING, { kind: 'not-running' }, S.LOADING],
  ])('%s, on %o, becomes %s', (from, trigger, to) => {
    expect(deriveStatus(from, trigger)).toBe(to);
  });

  it('enables the tray Play item only for a playable edition', () => {
    const enabled = Object.values(S).filter((status) => trayPlayEnabled(status));
    expect(enabled).toStrictEqual([S.AVAILABLE, S.UPDATE_AVAILABLE]);
    expect(trayPlayEnabled(undefined)).toBe(false);
  });
});
