import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import type { CatalogueTag } from './modQueries';

export type EditionTab = 'news' | 'mods';
export type ModsSubTab = 'browse' | 'installed';
export type SortKey = 'downloads' | 'createdAt' | 'updatedAt' | 'name';
export type ViewMode = 'list' | 'grid';

interface BrowsePrefsState {
  activeTab: EditionTab;
  subTab: ModsSubTab;
  sortBy: SortKey;
  sortDesc: boolean;
  viewMode: ViewMode;
  selectedTagIds: number[];
  cachedTags: CatalogueTag[];
}

interface BrowsePrefs extends BrowsePrefsState {
  setActiveTab: (activeTab: EditionTab) => void;
  setSubTab: (subTab: ModsSubTab) => void;
  setSortBy: (sortBy: SortKey) => void;
  setSortDesc: (sortDesc: boolean) => void;
  setViewMode: (viewMode: ViewMode) => void;
  setSelectedTagIds: (selectedTagIds: number[]) => void;
  setCachedTags: (cachedTags: CatalogueTag[]) => void;
}

export const BROWSE_PREFS_DEFAULTS: BrowsePrefsState = {
  activeTab: 'news',
  subTab: 'browse',
  sortBy: 'downloads',
  sortDesc: true,
  viewMode: 'list',
  selectedTagIds: [],
  cachedTags: [],
};

// Shared by the three editions' pages and kept in local storage as {"state":{…},"version":0}.
export const useBrowsePrefs = create<BrowsePrefs>()(
  persist(
    (set) => ({
      ...BROWSE_PREFS_DEFAULTS,
      setActiveTab: (activeTab) => set({ activeTab }),
      setSubTab: (subTab) => set({ subTab }),
      setSortBy: (sortBy) => set({ sortBy }),
      setSortDesc: (sortDesc) => set({ sortDesc }),
      setViewMode: (viewMode) => set({ viewMode }),
      setSelectedTagIds: (selectedTagIds) => set({ selectedTagIds }),
      setCachedTags: (cachedTags) => set({ cachedTags }),
    }),
    {
      name: 'browse-prefs',
      version: 0,
      storage: createJSONStorage(() => localStorage),
      partialize: ({ activeTab, subTab, sortBy, sortDesc, viewMode, selectedTagIds, cachedTags }) => ({
        activeTab,
        subTab,
        sortBy,
        sortDesc,
        viewMode,
        selectedTagIds,
        cachedTags,
      }),
    },
  ),
);

// The tags of `found` not yet among `known` appended in the order met; `known` itself when none is new.
export function withNewTags(known: readonly CatalogueTag[], found: Iterable<CatalogueTag>): readonly CatalogueTag[] {
  const ids = new Set(known.map((tag) => tag.id));
  const added: CatalogueTag[] = [];
  for (const tag of found) {
    if (ids.has(tag.id)) continue;
    ids.add(tag.id);
    added.push(tag);
  }
  return added.length === 0 ? known : [...known, ...added];
}

// A click on a chip: the tag leaves the selection when it is in it, else joins it at the end.
export function toggledTag(selected: readonly number[], tagId: number): number[] {
  return selected.includes(tagId) ? selected.filter((id) => id !== tagId) : [...selected, tagId];
}
