import { describe, expect, it, vi } from 'vitest';
import type { CatalogueModDetail } from '../community/endpoints';
import { useDialogStore } from '../dialogs/dialogStore';
import { ErrorDialog } from '../dialogs/ErrorDialog';
import type { InstalledMod } from '../platform/records';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { useTaskQueue } from '../queue/taskQueueStore';
import { playModTests, fakeModCore, givenMods, installedMod, modFile, type Answer } from '../test/fakeModCore';
import { testSettings } from '../test/fakeBridge';
import { AlreadyInstalledDialog } from './dialogs/AlreadyInstalledDialog';
import { FileConflictDialog } from './dialogs/FileConflictDialog';
import { ModifiedFilesDialog } from './dialogs/ModifiedFilesDialog';
import { RemoveModDialog } from './dialogs/RemoveModDialog';
import { installedMods } from './installedModsStore';
import {
  editModFile,
  finishModInstall,
  installRequest,
  installLatestModVersion,
  installModVersion,
  moveMod,
  removeInstalledMod,
  toggleModEnabled,
  toggleModFile,
} from './modActions';
import { modInstallTask } from './modInstallTask';

const P = 'latest';
const fail = (text: string): Answer => () => {
  throw text;
};

const DETAIL: CatalogueModDetail = {
  id: 7,
  slug: 'hd',
  name: 'HD Pack',
  author: 'Ann',
  description: '',
  totalDownloads: 0,
  createdAt: '',
  updatedAt: '',
  tags: [],
  images: [],
  versions: [
    { id: 71, version: '2.0', isLatest: true, fileSize: 1, downloadCount: 0, createdAt: '', downloadUrl: 'files/hd.zip', fileName: 'hd.zip' },
  ],
};

const extracted = (...names: string[]) => () =>
  names.map((filename) => ({ filename, file_type: filename.split('.').pop() === 'k7z' ? 'k7z' : filename.endsWith('.xml') ? 'xml' : 'other', size: 10 }));

const given = (...mods: InstalledMod[]) => givenMods(P, ...mods);
const mods = () => installedMods().getMods(P);
const mod = (id: string) => installedMods().getMod(P, id)!;

// Runs the install task's work and its finish as the queue would; answers the task and the settle mark.
async function install(tags: { slug: string }[] = []) {
  const detail = { ...DETAIL, tags: tags.map((tag, id) => ({ id, name: tag.slug, color: '#fff', ...tag })) };
  const version = detail.versions[0]!;
  const settle = vi.fn();
  const task = modInstallTask(installRequest('stable', detail, version));
  await task.start();
  await finishModInstall(task, { channel: 'stable', isMap: tags.some(({ slug }) => slug === 'maps'), settle });
  expect(settle).toHaveBeenCalledOnce();
  return task;
}

const dialogViews = (opened: { view: unknown }[]) => opened.map(({ view }) => view);
const dialogs = playModTests();
const answering = dialogs.answering;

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

  it('deploys a map with enable_map whatever its files, at load order 0', async () => {
    const core = fakeModCore({ extract_mod_package: extracted('arena.xml') });
    await install([{ slug: 'maps' }]);
    expect(core.argsOf('enable_map')).toStrictEqual([{ profile: P, modId: 'hd' }]);
    expect(mod('hd')).toMatchObject({ isMap: true, loadOrder: 0, enabled: true });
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
      mods: () => [installedMod('hd', { apiModId: 7, isMap: true, loadOrder: 0, files: [modFile('arena.xml')] })],
      files: ['arena.xml', 'arena.txt'],
      sent: [sent('disable_map'), sent('swap_mod_folders'), sent('enable_map'), sent('delete_mod_files'), sent('save_mod_manifest')],
      after: ['hd 0 on'],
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

  it('whose files duplicate another mod keeps the installed version whole', async () => {
    given(installed(), installedMod('local', { name: 'Local', files: [modFile('x.k7z', { hash: 'hash of hd2.k7z' })] }));
    const core = fakeModCore({ extract_mod_package: extracted('hd2.k7z') });
    const task = await install();
    expect(core.sent.slice(4)).toStrictEqual([['delete_mod_files', { profile: P, modId: task.stagingId }]]);
    expect(mod('hd')).toStrictEqual(installed());
    expect(dialogViews(dialogs.opened)).toStrictEqual([AlreadyInstalledDialog]);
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

describe('enabling and disabling', () => {
  it('enables the missing files of a partial mod and shows what they overwrote', async () => {
    given(installedMod('hd', { loadOrder: 3, files: [modFile('a.k7z'), modFile('b.xml', { enabled: false })] }));
    const core = fakeModCore({ enable_mod: () => ['b.xml'] });
    await toggleModEnabled(P, mod('hd'));
    expect(core.sent.slice(0, 1)).toStrictEqual([['enable_mod', { profile: P, modId: 'hd', loadOrder: 3, filenames: ['b.xml'] }]]);
    expect(core.names().slice(1)).toStrictEqual(['save_mod_manifest']);
    expect(mod('hd').files.every((file) => file.enabled)).toBe(true);
    expect(dialogViews(dialogs.opened)).toStrictEqual([FileConflictDialog]);

    await toggleModEnabled(P, mod('hd'));
    expect(core.names().slice(2)).toStrictEqual(['disable_mod', 'save_mod_manifest']);
    expect(mod('hd').enabled).toBe(false);
  });

  it('one file through enable_mod_file never opens the conflict notice', async () => {
    given(installedMod('hd', { loadOrder: 3, enabled: false, files: [modFile('a.k7z', { enabled: false })] }));
    const core = fakeModCore({ enable_mod_file: () => ['a.k7z'] });
    await toggleModFile(P, mod('hd'), mod('hd').files[0]!);
    expect(core.sent[0]).toStrictEqual(['enable_mod_file', { profile: P, modId: 'hd', filename: 'a.k7z', loadOrder: 3 }]);
    expect(mod('hd').enabled).toBe(true);
    expect(dialogs.opened).toStrictEqual([]);
  });

  it('a failed command changes nothing in the list', async () => {
    given(installedMod('hd'));
    const core = fakeModCore({ disable_mod: fail('in use') });
    await toggleModEnabled(P, mod('hd'));
    expect(core.names()).toStrictEqual(['disable_mod']);
    expect(mod('hd').enabled).toBe(true);
  });
});

describe('editing a text file', () => {
  const xml = () => installedMod('hd', { loadOrder: 4, files: [modFile('hd.k7z'), modFile('cfg.xml', { enabled: false })] });

  it('writes the edited text with the load order and the file flag, then marks it modified', async () => {
    given(xml());
    answering('<new/>');
    const core = fakeModCore({ read_mod_file_content: () => '<old/>' });
    await editModFile(P, mod('hd'), mod('hd').files[1]!);
    expect(core.sent.slice(0, 2)).toStrictEqual([
      ['read_mod_file_content', { profile: P, modId: 'hd', filename: 'cfg.xml' }],
      ['write_mod_file_content', { profile: P, modId: 'hd', filename: 'cfg.xml', content: '<new/>', loadOrder: 4, isEnabled: false }],
    ]);
    expect(mod('hd').files[1]).toMatchObject({ hash: 'edited hash', modified: true });
    expect(dialogs.opened[0]?.props).toMatchObject({ filename: 'cfg.xml', text: '<old/>', wide: true });
  });

  it.each([[undefined], ['']])('writes nothing when the editor answers %j', async (answer) => {
    given(xml());
    answering(answer);
    const core = fakeModCore({ read_mod_file_content: () => '<old/>' });
    await editModFile(P, mod('hd'), mod('hd').files[1]!);
    expect(core.names()).toStrictEqual(['read_mod_file_content']);
  });
});

describe('moving a mod', () => {
  const three = () => [installedMod('a', { loadOrder: 1 }), installedMod('b', { loadOrder: 2 }), installedMod('c', { loadOrder: 3, enabled: false })];
  const order = () => mods().map(({ id, loadOrder }) => `${id}${loadOrder}`);

  it('swaps with the neighbour in the list and in the game folder; the ends do not move', async () => {
    given(...three());
    const core = fakeModCore();
    await moveMod(P, 'a', 'down');
    expect(core.sent).toStrictEqual([
      ['reorder_mod', { profile: P, modId: 'a', oldLoadOrder: 1, newLoadOrder: 2 }],
      ['reorder_mod', { profile: P, modId: 'b', oldLoadOrder: 2, newLoadOrder: 1 }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(order()).toStrictEqual(['a2', 'b1', 'c3']);
    await moveMod(P, 'b', 'up');
    await moveMod(P, 'c', 'down');
    expect(core.sent).toHaveLength(3);
  });

  it('undoes the first rename on disk when the second fails', async () => {
    given(...three());
    const core = fakeModCore({ reorder_mod: ({ modId }) => {
      if (modId === 'c') throw 'Failed to rename';
    } });
    await moveMod(P, 'b', 'down');
    expect(core.sent).toStrictEqual([
      ['reorder_mod', { profile: P, modId: 'b', oldLoadOrder: 2, newLoadOrder: 3 }],
      ['reorder_mod', { profile: P, modId: 'c', oldLoadOrder: 3, newLoadOrder: 2 }],
      ['reorder_mod', { profile: P, modId: 'b', oldLoadOrder: 3, newLoadOrder: 2 }],
    ]);
    expect(order()).toStrictEqual(['a1', 'b2', 'c3']);
    expect(dialogViews(dialogs.opened)).toStrictEqual([ErrorDialog]);
  });
});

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
