import { describe, expect, it } from 'vitest';
import { ErrorDialog } from '../dialogs/ErrorDialog';
import type { InstalledMod } from '../platform/records';
import { playModTests, fakeModCore, givenMods, installedMod, modFile } from '../test/fakeModCore';
import { FileConflictDialog } from './dialogs/FileConflictDialog';
import { installedMods } from './installedModsStore';
import { importCandidates, importFromGameFolder, importGroupName } from './modImport';

const P = 'latest';
const scanned = (filename: string, hash = `hash of ${filename}`) => ({ filename, hash, size: 4096 });

const given = (...mods: InstalledMod[]) => givenMods(P, ...mods);

const dialogs = playModTests();

describe('import candidates', () => {
  it('leave out files an installed mod has by name or by hash, whatever the letter case', () => {
    const mods = [installedMod('a', { files: [modFile('Known.k7z', { hash: 'ABCDEF' })] })];
    const candidates = importCandidates(
      [scanned('known.K7Z'), scanned('renamed.k7z', 'abcdef'), scanned('new.k7z')],
      mods,
    );
    expect(candidates.map(({ filename }) => filename)).toStrictEqual(['new.k7z']);
  });
});

describe('import group names', () => {
  it.each([
    { names: [], typed: '', name: 'Local Mod Group 1' },
    { names: ['Local Mod Group 1'], typed: '  ', name: 'Local Mod Group 2' },
    { names: ['Local Mod Group 3', 'Local Mod Group 9 copy', 'local mod group 12'], typed: '', name: 'Local Mod Group 4' },
    { names: ['Local Mod Group 1'], typed: '  My pack ', name: 'My pack' },
  ])('after $names, typed "$typed": $name', ({ names, typed, name }) => {
    expect(importGroupName(typed, names.map((id) => installedMod(id, { name: id })))).toBe(name);
  });
});

describe('importing from the game folder', () => {
  it('moves the ticked files into a new mod at the next load order, saves, deploys and shows conflicts', async () => {
    given(installedMod('hd', { loadOrder: 2 }));
    const files = [modFile('a.k7z'), modFile('b.k7z')];
    const core = fakeModCore({ import_mod_files: () => files, enable_mod: () => ['x.xml'] });
    await importFromGameFolder(P, ['a.k7z', 'b.k7z'], '');
    const id = installedMods().getMods(P)[1]!.id;
    expect(id).toMatch(/^custom-\d+$/);
    expect(core.sent).toStrictEqual([
      ['import_mod_files', { profile: P, modId: id, filenames: ['a.k7z', 'b.k7z'] }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
      ['enable_mod', { profile: P, modId: id, loadOrder: 3, filenames: null }],
    ]);
    expect(installedMods().getMod(P, id)).toMatchObject({
      apiModId: null,
      name: 'Local Mod Group 1',
      author: 'Custom',
      installedVersion: '1.0',
      installedVersionId: null,
      enabled: true,
      isCustom: true,
      isMap: false,
      files,
    });
    expect(dialogs.opened).toMatchObject([{ view: FileConflictDialog, props: { filenames: ['x.xml'] } }]);
  });

  it('adds no mod when the files could not be moved', async () => {
    fakeModCore({ import_mod_files: () => {
      throw 'Failed to move';
    } });
    await expect(importFromGameFolder(P, ['a.k7z'], 'Pack')).rejects.toBe('Failed to move');
    expect(installedMods().getMods(P)).toStrictEqual([]);
  });

  it('keeps the mod, marked as not deployed, when the core could not deploy it', async () => {
    given();
    const core = fakeModCore({ import_mod_files: () => [modFile('a.k7z')], enable_mod: () => {
      throw 'Failed to copy';
    } });
    await expect(importFromGameFolder(P, ['a.k7z'], 'Pack')).rejects.toBe('Failed to copy');
    expect(installedMods().getMods(P)).toMatchObject([{ name: 'Pack', enabled: false, files: [{ enabled: false }] }]);
    expect(core.names()).toStrictEqual(['import_mod_files', 'save_mod_manifest', 'enable_mod', 'save_mod_manifest']);
    expect(dialogs.opened.map(({ view }) => view)).not.toContain(ErrorDialog);
  });
});
