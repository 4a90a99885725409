import { create } from 'zustand';
import { useAuthStore } from '../community/authStore';
import { readActiveItems, readStoredItems, type RuneItem } from './runeItems';
import { codeOf, type RuneCode } from './runeParts';

export interface VaultItem {
  id: number;
  code: RuneCode;
}

interface ItemsState {
  activeItems: VaultItem[];
  storedItems: VaultItem[];
  fetchActive(): Promise<void>;
  fetchStored(): Promise<void>;
  clear(): void;
}

type ListKey = 'activeItems' | 'storedItems';

// The signed-in player's items, for the whole run; never stored.
export const useItemsStore = create<ItemsState>()((set) => {
  // An unreadable list keeps what it holds; a list read for a player no longer
  // signed in is dropped.
  async function load(key: ListKey, read: (token: string) => Promise<RuneItem[]>) {
    const { authToken, user } = useAuthStore.getState();
    if (!authToken || !user) return;
    try {
      const items = await read(authToken);
      if (useAuthStore.getState().user?.accountId !== user.accountId || !Array.isArray(items)) return;
      set({ [key]: items.map((item) => ({ id: item.id, code: codeOf(item) })) });
    } catch {
      // Shown as it was.
    }
  }

  return {
    activeItems: [],
    storedItems: [],
    fetchActive: () => load('activeItems', readActiveItems),
    fetchStored: () => load('storedItems', readStoredItems),
    clear: () => set({ activeItems: [], storedItems: [] }),
  };
});

// Signing out takes the player's items off the screen.
useAuthStore.subscribe((auth, previous) => {
  if (previous.user && !auth.user) useItemsStore.getState().clear();
});
