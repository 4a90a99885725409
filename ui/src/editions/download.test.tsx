import { resetEditionStores } from '../test/editionStores';
import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { closeDialog, useDialogStore } from '../dialogs/dialogStore';
import { useDownloadHistory } from '../queue/history';
import { openInDialogHost } from '../test/dialogHost';
import { installFakeBridge } from '../test/fakeBridge';
import { download } from './download';
import { createEditionController } from './editionController';
import { GameStatus, readStatus } from './gameStatus';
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

  it('keeps the edition in the folder of the first-run choice when both name the same folder', async () => {
    const { sent } = core({ get_profile_location: () => '/games' });
    await download(edition(null, '1.2'));
    expect(sent('set_profile_location')).toStrictEqual([{ profile: 'latest', path: '/games' }]);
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

  it.each([
    { close: 'Okay', path: '/games' },
    { close: 'Escape', path: null },
  ])('records the choice on $close with the path $path', async ({ close, path }) => {
    const { sent } = core({ is_initialized: () => false });
    const answer = openInDialogHost(ensureInstallFolder);
    await screen.findByText('/games', {}, { timeout: 5000 });
    if (close === 'Okay') await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Okay' })));
    else await act(async () => closeDialog());
    await expect(answer).resolves.toBe(true);
    expect(sent('set_download_location')).toStrictEqual([{ path }]);
  });
});
