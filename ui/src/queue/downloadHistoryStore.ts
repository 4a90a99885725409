import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import { randomUuid } from './uuid';

export type HistoryType = 'install' | 'update' | 'repair' | 'uninstall';

export interface HistoryRecord {
  id: string;
  // ISO 8601, UTC with milliseconds.
  timestamp: string;
  game: 'Korvash';
  // Edition records hold the edition's display name, mod records its channel key.
  channel: string;
  type: HistoryType;
  version: string | null;
  previousVersion: string | null;
  repairedFiles?: string[];
  modName?: string;
}

export const HISTORY_LIMIT = 100;

interface DownloadHistory {
  // Newest first.
  entries: HistoryRecord[];
  addEntry: (record: Omit<HistoryRecord, 'id' | 'timestamp'>) => void;
  clearHistory: () => void;
}

// Kept in local storage as {"state":{"entries":[…]},"version":0}.
export const useDownloadHistory = create<DownloadHistory>()(
  persist(
    (set) => ({
      entries: [],
      addEntry: (record) =>
        set(({ entries }) => ({
          entries: [{ ...record, id: randomUuid(), timestamp: new Date().toISOString() }, ...entries].slice(
            0,
            HISTORY_LIMIT,
          ),
        })),
      clearHistory: () => set({ entries: [] }),
    }),
    {
      name: 'download-history',
      version: 0,
      storage: createJSONStorage(() => localStorage),
      partialize: ({ entries }) => ({ entries }),
    },
  ),
);
