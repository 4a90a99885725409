import { act, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useDialogStore } from '../dialogs/dialogStore';
import { installTask } from './gameTasks';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { enqueueTask } from '../queue/runner';
import { useTaskQueue } from '../queue/taskQueueStore';
import { openInDialogHost } from '../test/dialogHost';
import { resetEditionStores } from '../test/editionStores';
import { installFakeBridge } from '../test/fakeBridge';
import { createEditionController } from './editionController';
import {
  cancel,
  changeInstallLocation,
  checkForUpdates,
  notUninstalledText,
  uninstall,
  verifyInstallation,
} from './editionActions';
import { GameStatus } from './gameStatus';
import { readStatus, setStatus } from './statusStore';

const KEY = 'Community Edition-stable';

function core(answers: Record<string, () => unknown> = {}) {
  const fake = installFakeBridge(async (command) => {
    const all: Record<string, () => unknown> = {
      'framework:os|type': () => 'Linux',
      'framework:window|is_visible': () => false,
      is_initialized: () => true,
      exists: () => true,
      ...answers,
    };
    return all[command] ? all[command]() : null;
  });
  const sent = (name: string) => fake.bridge.invoke.mock.calls.filter(([command]) => command === name).map(([, args]) => args);
  return { ...fake, sent };
}

function edition(installed: string | null = '1.0', latest: string | null = '1.0') {
  const controller = createEditionController('stable');
  controller.facts.setState({ installedVersion: installed, latestVersion: latest, installPath: '/games/latest' });
  return controller;
}

beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
afterEach(resetEditionStores);

describe('uninstall', () => {
  it('does nothing at all before the first-run choice', async () => {
    const { bridge } = core({ is_initialized: () => false });
    await uninstall(edition());
    expect(bridge.invoke.mock.calls.map(([command]) => command)).toStrictEqual(['is_initialized']);
  });

  it('asks, removes the edition through the queue and records it', async () => {
    const { sent } = core({ exists: () => false });
    setStatus(KEY, GameStatus.AVAILABLE);
    const controller = edition();
    const done = openInDialogHost(() => uninstall(controller));
    expect((await screen.findByText('Korvash - Community Edition', {}, { timeout: 5000 })).tagName).toBe('STRONG');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Uninstall' })));
    await done;
    await act(() => new Promise((settled) => setTimeout(settled, 0)));

    expect(sent('uninstall')).toStrictEqual([
      { appName: 'Korvash', profile: 'latest', manifestUrl: 'http://127.0.0.1:1/lr1/x86_64/latest/manifest.json' },
    ]);
    expect(readStatus(KEY)).toBe(GameStatus.NEW_UPDATE);
    expect(controller.facts.getState()).toMatchObject({ installedVersion: null, installPath: null });
    expect(useDownloadHistory.getState().entries).toMatchObject([{ type: 'uninstall', version: '1.0', previousVersion: null }]);
  });

  it('is not done while the edition is still there: it stays playable and the player is told', async () => {
    core();
    setStatus(KEY, GameStatus.AVAILABLE);
    const controller = edition();
    const done = openInDialogHost(() => uninstall(controller));
    await screen.findByText('Korvash - Community Edition', {}, { timeout: 5000 });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Uninstall' })));
    await done;
    await act(() => new Promise((settled) => setTimeout(settled, 0)));

    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
    expect(useDialogStore.getState().props).toStrictEqual({ error: notUninstalledText('Community Edition') });
    expect(controller.facts.getState()).toMatchObject({ installedVersion: '1.0', installPath: '/games/latest' });
    expect(useDownloadHistory.getState().entries).toStrictEqual([]);
  });

  it('taken out of the queue before it ran leaves the edition playable', async () => {
    core({ download_and_install: () => new Promise(() => {}) });
    enqueueTask(installTask('nightly', 'beta', 'a', null));
    const controller = edition();
    const done = openInDialogHost(() => uninstall(controller));
    await screen.findByText('Korvash - Community Edition', {}, { timeout: 5000 });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Uninstall' })));
    await done;
    expect(readStatus(KEY)).toBe(GameStatus.UNINSTALLING);

    await cancel(controller);
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
    expect(useTaskQueue.getState().tasks).toHaveLength(1);
  });
});

describe('the other actions', () => {
  it('cancel acts only on a working edition that has a task', async () => {
    const { sent } = core({ download_and_install: () => new Promise(() => {}) });
    const controller = edition();
    enqueueTask(installTask('stable', 'latest', 'a', null));
    setStatus(KEY, GameStatus.AVAILABLE);
    await cancel(controller);
    expect(sent('cancel_task')).toStrictEqual([]);
    setStatus(KEY, GameStatus.DOWNLOADING);
    await cancel(controller);
    expect(sent('cancel_task')).toStrictEqual([{}]);
  });

  it.each([
    { detected: null, remote: '1.1', status: GameStatus.NEW_UPDATE },
    { detected: '1.0', remote: '1.1', status: GameStatus.UPDATE_AVAILABLE },
    { detected: '1.1', remote: '1.1', status: GameStatus.AVAILABLE },
  ])('check for updates with $detected on disk and $remote remote gives $status', async ({ detected, remote, status }) => {
    core({ detect_installed_version: () => detected, fetch_remote_version: () => remote });
    setStatus(KEY, GameStatus.AVAILABLE);
    const controller = edition(null, null);
    await checkForUpdates(controller);
    expect(readStatus(KEY)).toBe(status);
    expect(controller.facts.getState()).toMatchObject({ installedVersion: detected, latestVersion: remote });
  });

  it('a failed check for updates is shown and the status stays', async () => {
    core({ detect_installed_version: () => Promise.reject('no game folder') });
    setStatus(KEY, GameStatus.AVAILABLE);
    await checkForUpdates(edition());
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
    expect(useDialogStore.getState().props).toStrictEqual({ error: 'no game folder' });
  });

  it.each([
    { found: false, versions: ['1.0', '1.1'], status: GameStatus.NEW_UPDATE },
    { found: true, versions: ['1.0', '1.1'], status: GameStatus.UPDATE_AVAILABLE },
    { found: true, versions: ['1.0', null], status: GameStatus.AVAILABLE },
  ])('a new install location with the edition found $found and versions $versions gives $status', async ({ found, versions, status }) => {
    const { sent } = core({ get_profile_location: () => '/games/latest', 'framework:dialog|pick_folder': () => '/other', exists: () => found });
    await changeInstallLocation(edition(versions[0], versions[1]));
    expect(sent('framework:dialog|pick_folder')).toStrictEqual([{ title: 'Choose Install Location', defaultPath: '/games/latest' }]);
    expect(sent('set_profile_location')).toStrictEqual([{ profile: 'latest', path: '/other' }]);
    expect(readStatus(KEY)).toBe(status);
  });

  it.each([
    { skipped: ['game/b.dat'], toast: { title: 'Verification Warning', body: '1 file(s) could not be verified' }, warning: true },
    { skipped: [], toast: { title: 'Verification Complete', body: 'All files verified successfully' }, warning: false },
  ])('verify installation with skipped files $skipped', async ({ skipped, toast, warning }) => {
    const { sent } = core({ patch_update: () => ({ repaired: [], skipped }) });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const controller = edition();
    await verifyInstallation(controller);
    // The toast is asked for without waiting.
    await new Promise((done) => setTimeout(done, 0));
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
    expect(sent('show_notification')).toStrictEqual([toast]);
    expect(controller.facts.getState().verifyWarning).toBe(warning);
    expect(useDownloadHistory.getState().entries).toMatchObject([{ type: 'repair', repairedFiles: [] }]);
  });
});
