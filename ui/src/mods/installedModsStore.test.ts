import { afterEach, describe, expect, it } from 'vitest';
import { installedMod, modFile } from '../test/fakeModCore';
import { installedMods, useInstalledMods } from './installedModsStore';

afterEach(() => useInstalledMods.setState({ channels: {} }));

describe('the installed-mods store', () => {
  it('keeps exactly the channels in local storage, in the shared persisted shape', () => {
    installedMods().addMod('latest', installedMod('a'));
    const stored = JSON.parse(localStorage.getItem('installed-mods')!);
    expect(stored).toStrictEqual({
      state: { channels: { latest: { mods: [installedMod('a')], ignoredFiles: [], lastSyncedAt: null } } },
      version: 0,
    });
    expect(installedMods().toManifest('latest')).toStrictEqual({ version: 1, mods: [installedMod('a')], ignoredFiles: [] });
    expect(installedMods().toManifest('beta')).toStrictEqual({ version: 1, mods: [], ignoredFiles: [] });
    expect([installedMods().hasModList('latest'), installedMods().hasModList('beta')]).toStrictEqual([true, false]);
  });

  it('finds mods by id and catalogue id, per edition', () => {
    installedMods().addMod('latest', installedMod('a', { apiModId: 7 }));
    expect(installedMods().getMod('latest', 'a')?.id).toBe('a');
    expect(installedMods().getModByApiId('latest', 7)?.id).toBe('a');
    expect(installedMods().getModByApiId('beta', 7)).toBeUndefined();
  });

  it('a mod is enabled exactly while any file is, and an edited file counts as modified', () => {
    const files = [modFile('a.k7z'), modFile('b.xml')];
    installedMods().addMod('latest', installedMod('a', { files }));
    installedMods().setFileEnabled('latest', 'a', 'a.k7z', false);
    expect(installedMods().getMod('latest', 'a')).toMatchObject({ enabled: true, files: [{ enabled: false }, { enabled: true }] });
    installedMods().setFileEnabled('latest', 'a', 'b.xml', false);
    expect(installedMods().getMod('latest', 'a')?.enabled).toBe(false);
    installedMods().setModEnabled('latest', 'a', true);
    expect(installedMods().getMod('latest', 'a')?.files.map((file) => file.enabled)).toStrictEqual([true, true]);
    installedMods().setFileHash('latest', 'a', 'b.xml', 'new', 84);
    expect(installedMods().getMod('latest', 'a')?.files[1]).toMatchObject({ hash: 'new', size: 84, modified: true });
  });

  it('reorders the listed mods by position and leaves the others alone', () => {
    for (const [id, loadOrder] of [['a', 1], ['b', 2], ['map', 0]] as const) {
      installedMods().addMod('latest', installedMod(id, { loadOrder, isMap: id === 'map' }));
    }
    installedMods().reorderMods('latest', ['b', 'a']);
    expect(installedMods().getMods('latest').map(({ id, loadOrder }) => [id, loadOrder])).toStrictEqual([
      ['a', 2],
      ['b', 1],
      ['map', 0],
    ]);
    installedMods().removeMod('latest', 'b');
    expect(installedMods().getMods('latest').map(({ id, loadOrder }) => [id, loadOrder])).toStrictEqual([
      ['a', 1],
      ['map', 0],
    ]);
  });
});
