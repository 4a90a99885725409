import { describe, expect, it, vi } from 'vitest';
import { ErrorDialog } from '../../dialogs/ErrorDialog';
import { useDownloadHistory } from '../../queue/downloadHistoryStore';
import { useTaskQueue } from '../../queue/taskQueueStore';
import { testSettings } from '../../test/fakeBridge';
import { fakeModCore, installedMod, modFile, playModTests } from '../../test/fakeModCore';
import { DETAIL, dialogViews, extracted, fail, given, install, mod, mods, P } from '../../test/modActionFixtures';
import { AlreadyInstalledDialog } from '../dialogs/AlreadyInstalledDialog';
import { FileConflictDialog } from '../dialogs/FileConflictDialog';
import { installedMods } from '../installedModsStore';
import { installLatestModVersion, installModVersion } from './installMod';

const dialogs = playModTests();

describe('installing a catalogue mod', () => {
  it('downloads apart, moves the files into the mod folder, records, saves and deploys at the next load order', async () => {
    given(installedMod('first', { loadOrder: 1 }), installedMod('map', { isMap: true, loadOrder: 0, files: [modFile('m.xml')] }));
    const core = fakeModCore({ extract_mod_package: extracted('hd.k7z', 'hd.xml'), enable_mod: () => ['hd.xml'] });
    const task = await install();
    const staging = task.stagingId;

    expect(core.sent).toStrictEqual([
      ['download_mod_file', { profile: P, modId: staging, url: `${testSettings.communityUrl}/files/hd.zip`, filename: 'hd.zip' }],
      ['extract_mod_package', { profile: P, modId: staging, archiveFilename: 'hd.zip' }],
      ['get_mods_dir', { profile: P }],
      ['hash_file', { path: `/mods/latest/${staging}/hd.k7z` }],
      ['hash_file', { path: `/mods/latest/${staging}/hd.xml` }],
      ['swap_mod_folders', { profile: P, modId: 'hd', otherModId: staging }],
      ['delete_mod_files', { profile: P, modId: staging }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
      ['enable_mod', { profile: P, modId: 'hd', loadOrder: 2, filenames: null }],
    ]);
    expect(mod('hd')).toMatchObject({
      apiModId: 7,
      name: 'HD Pack',
      author: 'Ann',
      installedVersion: '2.0',
      installedVersionId: 71,
      enabled: true,
      loadOrder: 2,
      isCustom: false,
      isMap: false,
      files: [
        { filename: 'hd.k7z', hash: 'hash of hd.k7z', type: 'k7z', enabled: true, size: 10 },
        { filename: 'hd.xml', hash: 'hash of hd.xml', type: 'xml', enabled: true, size: 10 },
      ],
    });
    expect(useDownloadHistory.getState().entries).toMatchObject([
      { game: 'Korvash', channel: 'stable', type: 'install', version: '2.0', previousVersion: null, modName: 'HD Pack' },
    ]);
    expect(dialogs.opened).toMatchObject([{ view: FileConflictDialog, props: { filenames: ['hd.xml'] } }]);
  });

  it('makes a tool of a package without archives: load order 0, not enabled, nothing deployed', async () => {
    const core = fakeModCore({ extract_mod_package: extracted('tool.xml', 'readme.txt'), hash_file: fail('unreadable') });
    await install();
    expect(mod('hd')).toMatchObject({ loadOrder: 0, enabled: false, files: [{ hash: '' }, { hash: '' }] });
    expect(core.names()).not.toContain('enable_mod');
  });

  it.each([
    { files: ['arena.k7z', 'arena.xml'], enableMap: [{ profile: P, modId: 'hd' }], enabled: true },
    // Without an archive the map is recorded as a tool is, deployed nowhere.
    { files: ['arena.xml', 'readme.txt'], enableMap: [], enabled: false },
  ])('installs a map of $files at load order 0, deployed with enable_map: $enabled', async ({ files, enableMap, enabled }) => {
    const core = fakeModCore({ extract_mod_package: extracted(...files) });
    await install([{ slug: 'maps' }]);
    expect(core.argsOf('enable_map')).toStrictEqual(enableMap);
    expect(core.names()).not.toContain('enable_mod');
    expect(mod('hd')).toMatchObject({ isMap: true, loadOrder: 0, enabled });
  });

  it('refuses files another mod has already and deletes only the download', async () => {
    given(installedMod('local', { name: 'Local HD', files: [modFile('other-name.k7z', { hash: 'hash of hd.k7z' })] }));
    const core = fakeModCore({ extract_mod_package: extracted('hd.k7z') });
    const task = await install();
    expect(core.names().slice(-1)).toStrictEqual(['delete_mod_files']);
    expect(core.argsOf('delete_mod_files')).toStrictEqual([{ profile: P, modId: task.stagingId }]);
    expect(mods().map(({ id }) => id)).toStrictEqual(['local']);
    expect(dialogs.opened).toMatchObject([
      { view: AlreadyInstalledDialog, props: { modName: 'HD Pack', existingModName: 'Local HD' } },
    ]);
  });

  it('records the mod as disabled when the core could not deploy it', async () => {
    const core = fakeModCore({ extract_mod_package: extracted('hd.k7z'), enable_mod: fail('Failed to copy') });
    await install();
    expect(mod('hd')).toMatchObject({ enabled: false, files: [{ enabled: false }] });
    expect(core.argsOf('save_mod_manifest').at(-1)).toStrictEqual({ profile: P, manifest: installedMods().toManifest(P) });
    expect(dialogViews(dialogs.opened)).toStrictEqual([ErrorDialog]);
  });

  it('rebuilds a missing list from mods.json once, before adding to it', async () => {
    const stored = installedMod('kept', { loadOrder: 3 });
    const core = fakeModCore({
      extract_mod_package: extracted('hd.k7z'),
      load_mod_manifest: () => ({ version: 1, mods: [stored], ignoredFiles: ['x'] }),
    });
    await install();
    expect(mods().map(({ id, loadOrder }) => [id, loadOrder])).toStrictEqual([['kept', 3], ['hd', 4]]);
    expect(installedMods().toManifest(P).ignoredFiles).toStrictEqual(['x']);
    await install();
    expect(core.names().filter((name) => name === 'load_mod_manifest')).toHaveLength(1);
  });

  it('saves nothing over mods.json when its list cannot be read back', async () => {
    const core = fakeModCore({ extract_mod_package: extracted('hd.k7z'), load_mod_manifest: fail('Failed to read') });
    const task = await install();
    expect(core.names().slice(4)).toStrictEqual(['load_mod_manifest', 'delete_mod_files']);
    expect(core.argsOf('delete_mod_files')).toStrictEqual([{ profile: P, modId: task.stagingId }]);
    expect(installedMods().hasModList(P)).toBe(false);
    expect(dialogViews(dialogs.opened)).toStrictEqual([ErrorDialog]);
  });

  it('from the browse views clears the pending mark when the details cannot be read', async () => {
    fakeModCore();
    const settled = vi.fn();
    await installLatestModVersion('stable', 7, settled);
    expect(settled).toHaveBeenCalledOnce();
  });
});

describe('an install task that does not finish', () => {
  it.each([
    { ending: 'failed', download: fail('Failed to download'), shown: [{ view: ErrorDialog, props: { error: 'Failed to download' } }] },
    { ending: 'cancelled', download: fail('CANCELLED'), shown: [] },
  ])('($ending) deletes its download folder and clears the pending mark', async ({ download, shown }) => {
    // The clean-up failing too hides nothing.
    const core = fakeModCore({ download_mod_file: download, delete_mod_files: fail('in use') });
    const settled = vi.fn();
    const task = installModVersion('stable', DETAIL, DETAIL.versions[0]!, settled);
    await vi.waitFor(() => expect(useTaskQueue.getState().tasks).toStrictEqual([]));
    expect(core.sent.slice(1)).toStrictEqual([['delete_mod_files', { profile: P, modId: task.stagingId }]]);
    expect(settled).toHaveBeenCalledOnce();
    expect(dialogs.opened).toMatchObject(shown);
  });
});
