import { describe, expect, it } from 'vitest';
import { useDialogStore } from '../../dialogs/dialogStore';
import { fakeModCore, installedMod, modFile, playModTests } from '../../test/fakeModCore';
import { given, mod, mods, P } from '../../test/modActionFixtures';
import { ModifiedFilesDialog } from '../dialogs/ModifiedFilesDialog';
import { RemoveModDialog } from '../dialogs/RemoveModDialog';
import { installedMods } from '../installedModsStore';
import { removeInstalledMod } from './removeMod';

const dialogs = playModTests();
const answering = dialogs.answering;

describe('removing a mod', () => {
  it('at order 2 of 4 renames the later deployed mods one after another and saves; a disabled one is only renumbered', async () => {
    const disabled = installedMod('off', { loadOrder: 5, enabled: false, files: [modFile('off.k7z', { enabled: false })] });
    given(...['one', 'two', 'three', 'four'].map((id, index) => installedMod(id, { loadOrder: index + 1 })), disabled);
    const core = fakeModCore();
    await removeInstalledMod(P, mod('two'));
    expect(core.sent).toStrictEqual([
      ['uninstall_mod', { profile: P, modId: 'two' }],
      ['reorder_mod', { profile: P, modId: 'three', oldLoadOrder: 3, newLoadOrder: 2 }],
      ['reorder_mod', { profile: P, modId: 'four', oldLoadOrder: 4, newLoadOrder: 3 }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(mods().map(({ loadOrder }) => loadOrder)).toStrictEqual([1, 2, 3, 4]);
  });

  it('of a map and of a tool uses their own commands and renumbers nothing', async () => {
    given(
      installedMod('map', { isMap: true, loadOrder: 0 }),
      installedMod('tool', { loadOrder: 0, files: [modFile('t.xml')] }),
      installedMod('mod', { loadOrder: 2 }),
    );
    const core = fakeModCore();
    await removeInstalledMod(P, mod('map'));
    await removeInstalledMod(P, mod('tool'));
    expect(core.names()).toStrictEqual(['uninstall_map', 'save_mod_manifest', 'delete_mod_files', 'save_mod_manifest']);
    expect(mods().map(({ id, loadOrder }) => [id, loadOrder])).toStrictEqual([['mod', 2]]);
  });

  it('with edited xml files asks first; cancelling keeps the mod', async () => {
    given(installedMod('hd', { name: 'HD', files: [modFile('hd.k7z'), modFile('cfg.xml', { modified: true })] }));
    const core = fakeModCore();
    await removeInstalledMod(P, mod('hd'));
    expect(dialogs.opened).toMatchObject([{ view: ModifiedFilesDialog, props: { modName: 'HD', filenames: ['cfg.xml'] } }]);
    expect(core.sent).toStrictEqual([]);
    expect(mods()).toHaveLength(1);
  });

  const imported = (enabled: boolean) =>
    installedMod('custom-1', { isCustom: true, name: 'Local Mod Group 1', loadOrder: 1, enabled, files: [modFile('a.k7z', { enabled }), modFile('b.k7z', { enabled })] });

  it.each([
    { answer: 'delete-files', enabled: true, commands: [['disable_mod', {}]] },
    { answer: 'remove-only', enabled: true, commands: [['restore_mod_filenames', { loadOrder: 1 }]] },
    // Disabled files lie only in the staging folder: they go back into the game folder first.
    {
      answer: 'remove-only',
      enabled: false,
      commands: [
        ['enable_mod', { loadOrder: 1, filenames: ['a.k7z', 'b.k7z'] }],
        ['restore_mod_filenames', { loadOrder: 1 }],
      ],
    },
  ] as const)('imported, "$answer" of a mod enabled $enabled', async ({ answer, enabled, commands }) => {
    given(imported(enabled));
    answering(answer);
    const core = fakeModCore();
    await removeInstalledMod(P, mod('custom-1'));
    expect(dialogs.opened).toMatchObject([{ view: RemoveModDialog, props: { name: 'Local Mod Group 1', fileCount: 2 } }]);
    expect(core.sent).toStrictEqual([
      ...commands.map(([name, args]) => [name, { profile: P, modId: 'custom-1', ...args }]),
      ['delete_mod_files', { profile: P, modId: 'custom-1' }],
      ['save_mod_manifest', { profile: P, manifest: { version: 1, mods: [], ignoredFiles: [] } }],
    ]);
  });

  it('imported, cancelled, changes nothing', async () => {
    given(imported(true));
    const core = fakeModCore();
    await removeInstalledMod(P, mod('custom-1'));
    expect(core.sent).toStrictEqual([]);
    expect(useDialogStore.getState().open).toBe(false);
  });
});
