import { describe, expect, it } from 'vitest';
import { ErrorDialog } from '../../dialogs/ErrorDialog';
import { useDownloadHistory } from '../../queue/downloadHistoryStore';
import { fakeModCore, installedMod, modFile, playModTests } from '../../test/fakeModCore';
import { dialogViews, extracted, fail, given, install, mod, mods, P } from '../../test/modActionFixtures';
import { AlreadyInstalledDialog } from '../dialogs/AlreadyInstalledDialog';
import { CONFIRMED, ModifiedFilesDialog } from '../dialogs/ModifiedFilesDialog';
import { installedMods } from '../installedModsStore';

const dialogs = playModTests();

describe('updating an installed mod', () => {
  const installed = () =>
    installedMod('hd', { apiModId: 7, loadOrder: 2, installedVersion: '1.0', files: [modFile('hd.k7z'), modFile('old.xml', { enabled: false })] });
  // Each mod as "{id} {load order} {on or off}", its files' flags following its own.
  const listed = () => mods().map(({ id, loadOrder, enabled, files }) => `${id} ${loadOrder} ${files.every((file) => file.enabled === enabled) ? (enabled ? 'on' : 'off') : 'mixed'}`);
  const sent = (name: string, args: Record<string, unknown> = {}) => [name, args];

  it('withdraws the old version only once the new one is complete, then swaps and deploys it', async () => {
    given(installedMod('first'), installed());
    const core = fakeModCore({ extract_mod_package: extracted('hd2.k7z') });
    const task = await install();
    expect(core.sent.slice(4)).toStrictEqual([
      ['disable_mod', { profile: P, modId: 'hd' }],
      ['swap_mod_folders', { profile: P, modId: 'hd', otherModId: task.stagingId }],
      ['enable_mod', { profile: P, modId: 'hd', loadOrder: 2, filenames: null }],
      // The previous version, now in the download's folder.
      ['delete_mod_files', { profile: P, modId: task.stagingId }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(mod('hd')).toMatchObject({ installedVersion: '2.0', installedVersionId: 71, loadOrder: 2, enabled: true, files: [{ filename: 'hd2.k7z', enabled: true }] });
    expect(useDownloadHistory.getState().entries).toMatchObject([{ type: 'update', version: '2.0', previousVersion: '1.0' }]);
  });

  it.each([
    {
      name: 'an enabled map leaves the maps folder and comes back',
      mods: () => [installedMod('hd', { apiModId: 7, isMap: true, loadOrder: 0, files: [modFile('arena.k7z'), modFile('arena.xml')] })],
      files: ['arena.k7z', 'arena.txt'],
      sent: [sent('disable_map'), sent('swap_mod_folders'), sent('enable_map'), sent('delete_mod_files'), sent('save_mod_manifest')],
      after: ['hd 0 on'],
    },
    {
      name: 'an enabled map whose new files hold no archive leaves the maps folder for good',
      mods: () => [installedMod('hd', { apiModId: 7, isMap: true, loadOrder: 0, files: [modFile('arena.k7z')] })],
      files: ['arena.xml', 'arena.txt'],
      sent: [sent('disable_map'), sent('swap_mod_folders'), sent('delete_mod_files'), sent('save_mod_manifest')],
      after: ['hd 0 off'],
    },
    {
      name: 'a disabled map stays out of the maps folder',
      mods: () => [installedMod('hd', { apiModId: 7, isMap: true, loadOrder: 0, enabled: false, files: [modFile('arena.xml', { enabled: false })] })],
      files: ['arena.xml'],
      sent: [sent('swap_mod_folders'), sent('delete_mod_files'), sent('save_mod_manifest')],
      after: ['hd 0 off'],
    },
    {
      name: 'a disabled mod stays disabled',
      mods: () => [{ ...installed(), enabled: false, files: installed().files.map((file) => ({ ...file, enabled: false })) }],
      files: ['hd2.k7z', 'new.xml'],
      sent: [sent('swap_mod_folders'), sent('delete_mod_files'), sent('save_mod_manifest')],
      after: ['hd 2 off'],
    },
    {
      name: 'an enabled mod turned tool leaves the game folder and the load order',
      mods: () => [installedMod('first'), installed(), installedMod('third', { loadOrder: 3 }), installedMod('fourth', { loadOrder: 4, enabled: false, files: [modFile('fourth.k7z', { enabled: false })] })],
      files: ['hd.xml', 'readme.txt'],
      sent: [
        sent('disable_mod', { modId: 'hd' }),
        // The disabled mod has no names in the game folder to change.
        sent('reorder_mod', { modId: 'third', oldLoadOrder: 3, newLoadOrder: 2 }),
        sent('swap_mod_folders'),
        sent('delete_mod_files'),
        sent('save_mod_manifest'),
      ],
      after: ['first 1 on', 'hd 0 off', 'third 2 on', 'fourth 3 off'],
    },
    {
      // As a fresh install of it would be.
      name: 'a tool turned load-ordered is deployed after the others',
      mods: () => [installedMod('first'), installedMod('hd', { apiModId: 7, loadOrder: 0, enabled: false, files: [modFile('hd.xml')] })],
      files: ['hd.k7z'],
      sent: [sent('swap_mod_folders'), sent('enable_mod', { modId: 'hd', loadOrder: 2, filenames: null }), sent('delete_mod_files'), sent('save_mod_manifest')],
      after: ['first 1 on', 'hd 2 on'],
    },
  ])('$name', async ({ mods: before, files, sent: commands, after }) => {
    given(...before());
    const core = fakeModCore({ extract_mod_package: extracted(...files) });
    await install();
    expect(core.sent.slice(3 + files.length)).toMatchObject(commands);
    expect(listed()).toStrictEqual(after);
  });

  it('turning a mod into a tool puts everything back when a later mod cannot take its new name', async () => {
    const before = [installedMod('first'), installed(), installedMod('third', { loadOrder: 3 }), installedMod('fourth', { loadOrder: 4 })];
    given(...before);
    const core = fakeModCore({
      extract_mod_package: extracted('hd.xml'),
      reorder_mod: ({ modId }) => {
        if (modId === 'fourth') throw 'Failed to rename';
      },
    });
    const task = await install();
    expect(core.sent.slice(4)).toStrictEqual([
      ['disable_mod', { profile: P, modId: 'hd' }],
      ['reorder_mod', { profile: P, modId: 'third', oldLoadOrder: 3, newLoadOrder: 2 }],
      ['reorder_mod', { profile: P, modId: 'fourth', oldLoadOrder: 4, newLoadOrder: 3 }],
      ['reorder_mod', { profile: P, modId: 'third', oldLoadOrder: 2, newLoadOrder: 3 }],
      ['enable_mod', { profile: P, modId: 'hd', loadOrder: 2, filenames: ['hd.k7z'] }],
      ['delete_mod_files', { profile: P, modId: task.stagingId }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(mods()).toStrictEqual(before);
    expect(dialogViews(dialogs.opened)).toStrictEqual([ErrorDialog]);
  });

  it('puts the installed version back when the new one cannot be deployed', async () => {
    given(installed());
    let attempts = 0;
    const core = fakeModCore({
      extract_mod_package: extracted('hd2.k7z'),
      enable_mod: () => {
        if (attempts++ === 0) throw 'Failed to copy';
        return [];
      },
    });
    const task = await install();
    expect(core.sent.slice(4)).toStrictEqual([
      ['disable_mod', { profile: P, modId: 'hd' }],
      ['swap_mod_folders', { profile: P, modId: 'hd', otherModId: task.stagingId }],
      ['enable_mod', { profile: P, modId: 'hd', loadOrder: 2, filenames: null }],
      ['swap_mod_folders', { profile: P, modId: 'hd', otherModId: task.stagingId }],
      ['delete_mod_files', { profile: P, modId: task.stagingId }],
      // The installed version as it was deployed: its disabled file stays out.
      ['enable_mod', { profile: P, modId: 'hd', loadOrder: 2, filenames: ['hd.k7z'] }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(mod('hd')).toStrictEqual(installed());
    expect(dialogViews(dialogs.opened)).toStrictEqual([ErrorDialog]);
  });

  it('leaves the installed version whole when the old one cannot be withdrawn', async () => {
    given(installed());
    const core = fakeModCore({ extract_mod_package: extracted('hd2.k7z'), disable_mod: fail('in use') });
    const task = await install();
    expect(core.sent.slice(4)).toStrictEqual([
      ['disable_mod', { profile: P, modId: 'hd' }],
      ['delete_mod_files', { profile: P, modId: task.stagingId }],
    ]);
    expect(mod('hd')).toStrictEqual(installed());
  });

  it('deletes the previous version also when the updated list cannot be saved', async () => {
    given(installed());
    const core = fakeModCore({ extract_mod_package: extracted('hd2.k7z'), save_mod_manifest: fail('Disk full') });
    const task = await install();
    expect(core.argsOf('delete_mod_files')).toStrictEqual([{ profile: P, modId: task.stagingId }]);
    expect(mod('hd')).toMatchObject({ installedVersion: '2.0', enabled: true });
    expect(dialogs.opened).toMatchObject([{ view: ErrorDialog, props: { error: 'Disk full' } }]);
  });

  it.each([
    { answer: undefined, commands: ['delete_mod_files'], version: '1.0' },
    { answer: CONFIRMED, commands: ['disable_mod', 'swap_mod_folders', 'enable_mod', 'delete_mod_files', 'save_mod_manifest'], version: '2.0' },
  ])('of a mod with edited xml files asks first and answered $answer updates to $version', async ({ answer, commands, version }) => {
    const edited = installedMod('hd', { apiModId: 7, name: 'HD', loadOrder: 2, files: [modFile('hd.k7z'), modFile('cfg.xml', { modified: true }), modFile('own.xml')] });
    given(edited);
    dialogs.answering(answer);
    const core = fakeModCore({ extract_mod_package: extracted('hd2.k7z') });
    const task = await install();
    expect(dialogs.opened).toMatchObject([{ view: ModifiedFilesDialog, props: { modName: 'HD', filenames: ['cfg.xml'] } }]);
    expect(core.sent.slice(4).map(([name]) => name)).toStrictEqual(commands);
    expect(core.argsOf('delete_mod_files')).toStrictEqual([{ profile: P, modId: task.stagingId }]);
    expect(mod('hd').installedVersion).toBe(version);
    if (answer === undefined) expect(mod('hd')).toStrictEqual(edited);
  });

  it('whose files duplicate another mod keeps the installed version whole', async () => {
    given(installed(), installedMod('local', { name: 'Local', files: [modFile('x.k7z', { hash: 'hash of hd2.k7z' })] }));
    const core = fakeModCore({ extract_mod_package: extracted('hd2.k7z') });
    const task = await install();
    expect(core.sent.slice(4)).toStrictEqual([['delete_mod_files', { profile: P, modId: task.stagingId }]]);
    expect(mod('hd')).toStrictEqual(installed());
    expect(dialogViews(dialogs.opened)).toStrictEqual([AlreadyInstalledDialog]);
  });
});
