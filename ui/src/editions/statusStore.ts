import { create } from 'zustand';
import type { GameStatus } from './gameStatus';

interface StatusStore {
  statuses: Partial<Record<string, GameStatus>>;
}

// Shared by every view of an edition for the run of the front end; never saved.
export const useStatusStore = create<StatusStore>(() => ({ statuses: {} }));

export const readStatus = (key: string) => useStatusStore.getState().statuses[key];

export function setStatus(key: string, status: GameStatus): void {
  useStatusStore.setState(({ statuses }) => ({ statuses: { ...statuses, [key]: status } }));
}

// For a status worked out across an await: another view or an action may have moved the edition on
// meanwhile (an install started while `exists` was asked), and that newer status wins.
export function setStatusIfUnchanged(key: string, seen: GameStatus | undefined, status: GameStatus | undefined): boolean {
  if (readStatus(key) !== seen || status === undefined) return false;
  setStatus(key, status);
  return true;
}

export const useGameStatus = (key: string) => useStatusStore((store) => store.statuses[key]);
