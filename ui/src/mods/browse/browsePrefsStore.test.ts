import { afterEach, describe, expect, it } from 'vitest';
import type { CatalogueTag } from './modQueries';
import { BROWSE_PREFS_DEFAULTS, toggledTag, useBrowsePrefs, withNewTags } from './browsePrefsStore';

const tag = (id: number, color = '#4caf50'): CatalogueTag => ({ id, name: `Tag ${id}`, color, slug: `tag-${id}` });

afterEach(() => {
  localStorage.clear();
  useBrowsePrefs.setState(BROWSE_PREFS_DEFAULTS);
});

describe('browse preferences', () => {
  it('are stored as the record of their seven fields and read back at the next start', async () => {
    const prefs = useBrowsePrefs.getState();
    prefs.setActiveTab('mods');
    prefs.setSubTab('installed');
    prefs.setSortBy('name');
    prefs.setSortDesc(false);
    prefs.setViewMode('grid');
    prefs.setSelectedTagIds([3, 1]);
    prefs.setCachedTags([tag(3), tag(1)]);
    const stored = {
      state: {
        activeTab: 'mods',
        subTab: 'installed',
        sortBy: 'name',
        sortDesc: false,
        viewMode: 'grid',
        selectedTagIds: [3, 1],
        cachedTags: [tag(3), tag(1)],
      },
      version: 0,
    };
    expect(JSON.parse(localStorage.getItem('browse-prefs')!)).toEqual(stored);

    // A restart: the store starts from its defaults and reads the stored record.
    useBrowsePrefs.setState(BROWSE_PREFS_DEFAULTS);
    localStorage.setItem('browse-prefs', JSON.stringify(stored));
    await useBrowsePrefs.persist.rehydrate();
    expect(useBrowsePrefs.getState()).toMatchObject(stored.state);
  });

  it('collect each new tag once, in the order met, and keep the ones no answer carries any more', () => {
    const known = [tag(4), tag(2)];
    expect(withNewTags(known, [tag(2), tag(7), tag(4), tag(1), tag(7)])).toEqual([tag(4), tag(2), tag(7), tag(1)]);
    expect(withNewTags(known, [tag(2)])).toBe(known);
    expect(withNewTags(known, [])).toBe(known);
  });

  it('toggle a chip in and out of the selection, new ones at the end', () => {
    expect(toggledTag([], 3)).toEqual([3]);
    expect(toggledTag([3], 1)).toEqual([3, 1]);
    expect(toggledTag([3, 1], 3)).toEqual([1]);
  });
});
