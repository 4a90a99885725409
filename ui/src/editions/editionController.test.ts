import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToastSettings } from '../queue/toastSettingsStore';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { cachedEditionInfo, forgetEditionInfo, rememberEditionInfo } from './editionInfoCache';
import { POLL_INTERVAL_MS, createEditionController, type EditionController } from './editionController';
import { GameStatus } from './gameStatus';
import { readStatus, setStatus, useStatusStore } from './statusStore';

const KEY = 'Community Edition-stable';

// The core as an installed stable edition sees it; a test replaces any answer.
function core(overrides: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    get_installed_version: () => '1.0',
    get_install_path: () => '/games/korvash',
    fetch_remote_version: () => '1.0',
    fetch_last_modified: () => 'Thu, 09 Mar 2023 05:00:00 GMT',
    exists: () => true,
    is_game_running: () => false,
    'framework:window|is_visible': () => false,
    ...overrides,
  };
  const fake = installFakeBridge(async (command, args = {}) => (answers[command] ? answers[command](args) : null));
  const calls = (name: string) => fake.bridge.invoke.mock.calls.filter(([command]) => command === name);
  return { ...fake, calls };
}

const controllers: EditionController[] = [];
function startController() {
  const controller = createEditionController('stable');
  controllers.push(controller);
  controller.start();
  return controller;
}
const settle = (ms = 0) => vi.advanceTimersByTimeAsync(ms);
const toasts = (calls: ReturnType<typeof core>['calls']) => calls('show_notification').map(([, args]) => args);

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  controllers.splice(0).forEach((controller) => controller.dispose());
  vi.useRealTimers();
  removeFakeBridge();
  useStatusStore.setState({ statuses: {} });
  useToastSettings.getState().setToastsEnabled(true);
  forgetEditionInfo();
});

describe('loading and derivation', () => {
  it('loads the facts, derives the status, keeps them in the cache and enables the tray item', async () => {
    const { calls } = core({ fetch_remote_version: () => '1.1' });
    const controller = startController();
    await settle();

    expect(controller.facts.getState()).toMatchObject({
      installedVersion: '1.0',
      latestVersion: '1.1',
      installPath: '/games/korvash',
      releaseDate: 'Thu, 09 Mar 2023 05:00:00 GMT',
    });
    expect(readStatus(KEY)).toBe(GameStatus.UPDATE_AVAILABLE);
    expect(cachedEditionInfo('latest')).toMatchObject({ installedVersion: '1.0', latestVersion: '1.1' });
    expect(calls('fetch_remote_version')[0]![1]).toStrictEqual({ versionUrl: 'http://127.0.0.1:1/wb6/i686/latest/version.txt' });
    expect(calls('set_tray_play_enabled').map(([, args]) => args).at(0)).toStrictEqual({ profile: 'latest', enabled: false });
    expect(calls('set_tray_play_enabled').map(([, args]) => args).at(-1)).toStrictEqual({ profile: 'latest', enabled: true });
  });

  it('starts from the cache, and a failed installed version stops the loading but keeps what it had', async () => {
    rememberEditionInfo('latest', { installedVersion: '0.9', latestVersion: '1.0', installPath: '/old', releaseDate: null });
    const { calls } = core({
      get_installed_version: () => Promise.reject('settings unreadable'),
    });
    const controller = startController();
    expect(controller.facts.getState()).toMatchObject({ installedVersion: '0.9', installPath: '/old' });
    await settle();

    expect(calls('fetch_remote_version')).toStrictEqual([]);
    expect(console.error).toHaveBeenCalledWith('Failed to get installed version info:', 'settings unreadable');
    expect(cachedEditionInfo('latest')).toMatchObject({ installedVersion: '0.9', latestVersion: '1.0', installPath: '/old' });
  });

  it('announces an update once per version, with the edition and the version', async () => {
    const { calls } = core({ fetch_remote_version: () => '1.1' });
    startController();
    await settle();
    // A change of status loads and derives again; the same version is not announced twice.
    setStatus(KEY, GameStatus.AVAILABLE);
    await settle();

    expect(toasts(calls)).toStrictEqual([{ title: 'Update Available', body: 'Korvash — Community Edition 1.1' }]);
  });

  it('makes a missing or unknown edition not installed', async () => {
    core({ exists: () => Promise.reject('disk gone') });
    startController();
    await settle();
    expect(readStatus(KEY)).toBe(GameStatus.NEW_UPDATE);
    expect(console.error).toHaveBeenCalledWith('Failed to check if game exists:', 'disk gone');
  });

  it('leaves a status set while exists was asked, such as an install that started', async () => {
    let answer!: (found: boolean) => void;
    core({ exists: () => new Promise<boolean>((resolve) => (answer = resolve)), get_installed_version: () => null });
    startController();
    await settle();

    setStatus(KEY, GameStatus.DOWNLOADING);
    answer(false);
    await settle();
    expect(readStatus(KEY)).toBe(GameStatus.DOWNLOADING);
  });
});

describe('polling', () => {
  it('asks every 15 minutes while playable, and reports a new version once', async () => {
    let remote = '1.0';
    const { calls } = core({ fetch_remote_version: () => remote });
    const controller = startController();
    await settle();
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
    const asked = calls('fetch_remote_version').length;

    await settle(POLL_INTERVAL_MS - 1);
    expect(calls('fetch_remote_version')).toHaveLength(asked);
    await settle(1);
    expect(calls('fetch_remote_version')).toHaveLength(asked + 1);
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);

    remote = '1.1';
    await settle(POLL_INTERVAL_MS);
    expect(readStatus(KEY)).toBe(GameStatus.UPDATE_AVAILABLE);
    expect(controller.facts.getState().latestVersion).toBe('1.1');
    expect(toasts(calls)).toStrictEqual([{ title: 'Update Available', body: 'Korvash — Community Edition 1.1' }]);
  });

  it('does not ask while the edition is busy or not up to date', async () => {
    const { calls } = core();
    startController();
    await settle();
    setStatus(KEY, GameStatus.DOWNLOADING);
    await settle();
    const asked = calls('fetch_remote_version').length;
    await settle(3 * POLL_INTERVAL_MS);
    expect(calls('fetch_remote_version')).toHaveLength(asked);
  });

  it('stops with its view', async () => {
    const { calls } = core();
    const controller = startController();
    await settle();
    controller.dispose();
    const asked = calls('fetch_remote_version').length;
    await settle(2 * POLL_INTERVAL_MS);
    expect(calls('fetch_remote_version')).toHaveLength(asked);
  });
});

describe('the game', () => {
  it('makes the edition playable when its own game exits, and only then', async () => {
    const { emit } = core();
    startController();
    await settle();
    setStatus(KEY, GameStatus.PLAYING);
    emit('game-exited', 'beta');
    expect(readStatus(KEY)).toBe(GameStatus.PLAYING);
    emit('game-exited', 'latest');
    expect(readStatus(KEY)).toBe(GameStatus.AVAILABLE);
  });

  it.each([
    { running: false, status: GameStatus.AVAILABLE },
    { running: true, status: GameStatus.PLAYING },
  ])('at a view start while playing, a game that runs: $running leaves $status', async ({ running, status }) => {
    core({ is_game_running: () => running });
    setStatus(KEY, GameStatus.PLAYING);
    startController();
    await settle();
    expect(readStatus(KEY)).toBe(status);
  });
});
