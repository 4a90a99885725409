import { resetEditionStores } from '../test/editionStores';
import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeDialog, useDialogStore } from '../dialogs/dialogStore';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { openInDialogHost } from '../test/dialogHost';
import { installFakeBridge } from '../test/fakeBridge';
import { download, notUpdatedText } from './download';
import { createEditionController } from './editionController';
import { GameStatus } from './gameStatus';
import { readStatus } from './statusStore';
import { childFolder, folderName } from './editionFolders';
import { ensureInstallFolder } from './InstallFolderDialog';

const KEY = 'Community Edition-stable';
const BASE = 'http://127.0.0.1:1';

function core(answers: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const fake = installFakeBridge(async (command, args = {}) => {
    const all: Record<string, (args: Record<string, unknown>) => unknown> = {
      'framework:os|type': () => 'Linux',
      'framework:window|is_visible': () => false,
      is_initialized: () => true,
      get_profile_location: () => '/games/latest',
      get_download_location: () => '/games',
      exists: () => false,
      ...answers,
    };
    return all[command] ? all[command](args) : null;
  });
  const sent = (name: string) => fake.bridge.invoke.mock.calls.filter(([command]) => command === name).map(([, args]) => args);
  return { ...fake, sent };
}

function edition(installed: string | null, latest: string | null) {
  const controller = createEditionController('stable');
  controller.facts.setState({ installedVersion: installed, latestVersion: latest });
  return controller;
}
const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  resetEditionStores();
});

describe('download', () => {
  it('installs a missing edition from its archive and records the latest version', async () => {
    const { sent } = core();
    const controller = edition(null, '1.2');
    await download(controller);
    expect(readStatus(KEY)).toBe(GameStatus.DOWNLOADING);
    await settle();

    expect(sent('download_and_install')).toStrictEqual([
      { appName: 'Korvash', profile: 'latest', zipUrls: [`${BASE}/lr1/x86_64/latest/KorvashCE.tar.gz`], sigUrls: [] },
    ]);
    expect(sent('save_installed_version')).toStrictEqual([{ appName: 'Korvash', profile: 'latest', version: '1.2' }]);
    expect(useDownloadHistory.getState().entries).toMatchObject([{ type: 'install', version: '1.2', previousVersion: null }]);
    expect(sent('show_notification')).toStrictEqual([{ title: 'Install Complete', body: 'Korvash — Community Edition 1.2' }]);
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
    expect(controller.facts.getState().installedVersion).toBe('1.2');
  });

  it('patches an installed edition, and without a latest version saves nothing', async () => {
    const { sent } = core({ exists: () => true, patch_update: () => ({ repaired: [], skipped: [] }) });
    await download(edition('1.0', null));
    expect(readStatus(KEY)).toBe(GameStatus.UPDATING);
    await settle();

    expect(sent('patch_update')).toStrictEqual([{ appName: 'Korvash', profile: 'latest', manifestUrl: `${BASE}/lr1/x86_64/latest/manifest.json` }]);
    expect(sent('save_installed_version')).toStrictEqual([]);
    expect(useDownloadHistory.getState().entries).toMatchObject([{ type: 'update', version: null, previousVersion: '1.0' }]);
    expect(sent('show_notification')).toStrictEqual([{ title: 'Update Complete', body: 'Korvash — Community Edition ' }]);
  });

  it.each([
    { found: true, status: GameStatus.UPDATE_AVAILABLE },
    { found: false, status: GameStatus.NEW_UPDATE },
  ])('after a failed task goes by the disk: exists $found gives $status', async ({ found, status }) => {
    let installed = false;
    core({
      exists: () => installed && found,
      download_and_install: () => {
        installed = true;
        return Promise.reject('Download failed.');
      },
    });
    await download(edition(null, '1.2'));
    await settle();
    expect(readStatus(KEY)).toBe(status);
  });

  it.each([
    { why: 'the patch skipped files', skipped: ['game/a.dat', 'game/b.dat'], saved: [], error: notUpdatedText(2) },
    { why: 'the version was not recorded', skipped: [], saved: [{ appName: 'Korvash', profile: 'latest', version: '1.2' }], error: 'Failed to write to settings file.' },
  ])('an update is not complete when $why: the edition stays out of date and the player is told', async ({ skipped, saved, error }) => {
    const { sent } = core({
      exists: () => true,
      patch_update: () => ({ repaired: ['game/c.dat'], skipped }),
      save_installed_version: () => Promise.reject('Failed to write to settings file.'),
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const controller = edition('1.0', '1.2');
    await download(controller);
    await settle();

    expect(sent('save_installed_version')).toStrictEqual(saved);
    expect(readStatus(KEY)).toBe(GameStatus.UPDATE_AVAILABLE);
    expect(useDialogStore.getState().props).toStrictEqual({ error });
    expect(controller.facts.getState().installedVersion).toBe('1.0');
    expect(useDownloadHistory.getState().entries).toStrictEqual([]);
    expect(sent('show_notification')).toStrictEqual([]);
  });

  it('fails on a system without a build of the edition', async () => {
    core({ 'framework:os|type': () => 'FreeBSD' });
    await download(edition(null, '1.2'));
    expect(readStatus(KEY)).toBe(GameStatus.ERROR);
    expect(useDialogStore.getState().props).toStrictEqual({ error: 'Platform "FreeBSD" is not supported for release "latest"!' });
  });
});

describe('install folder choice', () => {
  beforeEach(() => vi.useRealTimers());

  it('is asked for once: an initialized launcher answers at once', async () => {
    const { sent } = core();
    await expect(ensureInstallFolder()).resolves.toBe(true);
    expect(sent('get_download_location')).toStrictEqual([]);
  });

  it('takes the proposed folder, refuses a picked folder that is not empty, and stops on Cancel', async () => {
    const { sent } = core({
      is_initialized: () => false,
      'framework:dialog|pick_folder': () => '/full',
      is_dir_empty: () => false,
    });
    const answer = openInDialogHost(ensureInstallFolder);
    expect(await screen.findByText('/games', {}, { timeout: 5000 })).toBeTruthy();

    await act(async () => fireEvent.click(screen.getByText('/games')));
    expect(await screen.findByText(/The folder selected is not empty!/, {}, { timeout: 5000 })).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Okay' })));
    expect(useDialogStore.getState().open).toBe(true);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' })));
    await expect(answer).resolves.toBe(false);
    expect(sent('set_download_location')).toStrictEqual([]);
  });

  // Before the choice every edition's location is its default folder in the application data folder.
  const defaults: Record<string, string> = {
    latest: '/data/Korvash CE',
    beta: '/data/Korvash CE - Beta',
    legacy: '/data/Korvash Legacy',
  };

  it.each([
    { close: 'Okay', path: '/games', parent: '/games' },
    { close: 'Escape', path: null, parent: '/data/Korvash' },
  ])('records the choice on $close and puts each edition not installed into its own folder inside it', async ({ close, path, parent }) => {
    let stored = '/games';
    const { sent } = core({
      is_initialized: () => false,
      get_download_location: () => stored,
      set_download_location: (args) => void (stored = (args.path as string | null) ?? '/data/Korvash'),
      get_profile_location: (args) => defaults[args.profile as string],
      exists: (args) => args.profile === 'beta',
    });
    const answer = openInDialogHost(ensureInstallFolder);
    await screen.findByText('/games', {}, { timeout: 5000 });
    if (close === 'Okay') await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Okay' })));
    else await act(async () => closeDialog());
    await expect(answer).resolves.toBe(true);
    expect(sent('set_download_location')).toStrictEqual([{ path }]);
    expect(sent('set_profile_location')).toStrictEqual([
      { profile: 'latest', path: `${parent}/Korvash CE` },
      { profile: 'legacy', path: `${parent}/Korvash Legacy` },
    ]);
  });

  it('stops the install and says why when a folder cannot be stored', async () => {
    core({
      is_initialized: () => false,
      get_profile_location: (args) => defaults[args.profile as string],
      set_profile_location: () => Promise.reject('Cannot write to the selected folder'),
    });
    const answer = openInDialogHost(ensureInstallFolder);
    await screen.findByText('/games', {}, { timeout: 5000 });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Okay' })));
    await expect(answer).resolves.toBe(false);
    expect(useDialogStore.getState().props).toStrictEqual({ error: 'Cannot write to the selected folder' });
  });

  it.each([
    { parent: 'C:\\Games\\', location: 'C:\\Users\\p\\AppData\\Local\\Korvash CE', folder: 'C:\\Games\\Korvash CE' },
    { parent: '/', location: '/home/p/.local/share/Korvash CE', folder: '/Korvash CE' },
  ])('names the folder of an edition in $parent after its default folder', ({ parent, location, folder }) => {
    expect(childFolder(parent, folderName(location))).toBe(folder);
  });
});
