import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createMemoryRouter } from 'react-router';
import { useAuthStore } from '../community/authStore';
import { closeDialog } from '../dialogs/dialogStore';
import { useTaskQueue, type Task } from '../queue/taskQueueStore';
import { useToastSettings } from '../queue/toastSettingsStore';
import { installFakeBridge, removeFakeBridge, type Reply } from '../test/fakeBridge';
import { makeToken } from '../test/fakeServices';
import { initErrorText } from './InitFailure';
import { goldKey } from '../community/goldAmount';
import { QUERY_CACHE_KEY } from './queryCache';
import { remoteReads } from './remoteReads';
import { Root } from './Root';
import { routes, startPath } from './routes';
import { PRESS_WINDOW_MS } from './titleBarPresses';

// Every call answers null unless the test's own reply says otherwise.
function startFrame(path = '/', reply: Reply = async () => null) {
  const fake = installFakeBridge(reply);
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  render(<Root router={router} queryClient={remoteReads} />);
  const calls = (name: string) => fake.bridge.invoke.mock.calls.filter(([command]) => command === name);
  return { ...fake, router, calls };
}

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));
const overlay = () => document.querySelector('.loading-overlay');

beforeEach(() => vi.useFakeTimers());
afterEach(async () => {
  // Signing out also stops the session's refresh timer.
  if (useAuthStore.getState().user) useAuthStore.getState().logout();
  // A dialog a test left open would hide the next test's page.
  act(() => closeDialog());
  // Lets a pending title bar timer fire, so each test starts with no press counted.
  await settle(1000);
  vi.useRealTimers();
  removeFakeBridge();
  useTaskQueue.setState({ tasks: [] });
  remoteReads.clear();
  useToastSettings.getState().setToastsEnabled(true);
});

describe('loading overlay', () => {
  it('stays 250 ms after an immediate init, fades for 250 ms and is gone 500 ms after the answer', async () => {
    const { calls } = startFrame();
    await settle();
    expect(calls('init')).toHaveLength(1);

    const steps: [number, string | null][] = [
      [249, 'loading-overlay'],
      [1, 'loading-overlay loading-overlay--fading'],
      [249, 'loading-overlay loading-overlay--fading'],
      [1, null],
    ];
    for (const [ms, className] of steps) {
      await settle(ms);
      expect(overlay()?.className ?? null).toBe(className);
    }
  });

  it("carries the bar on from where the page's own overlay markup has grown it", async () => {
    const markup = document.createElement('div');
    markup.className = 'loading-overlay__bar';
    markup.getAnimations = () => [{ currentTime: 420 } as Animation];
    document.body.prepend(markup);
    try {
      startFrame();
      await settle();
      const bars = [...document.querySelectorAll<HTMLElement>('.loading-overlay__bar')];
      expect(bars.at(-1)?.style.animationDelay).toBe('-420ms');
    } finally {
      markup.remove();
    }
  });
});

describe('start-up order', () => {
  // The core refuses what needs its folders until init has answered, whichever way it answers.
  it.each([
    { answer: 'success', held: ['exists', 'get_installed_version', 'set_tray_play_enabled', 'set_tray_notifications_label'] },
    { answer: 'failure', held: ['set_tray_notifications_label'] },
  ])('sends init first and the other commands only after its $answer', async ({ answer, held }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let answerInit = () => {};
    const { bridge } = startFrame('/', (command) => {
      if (command !== 'init') return Promise.resolve(command === 'exists' ? true : null);
      return new Promise((resolve, reject) => {
        answerInit = () => (answer === 'success' ? resolve(null) : reject('no folders'));
      });
    });
    const commands = () =>
      bridge.invoke.mock.calls.map(([command]) => command).filter((name) => !name.startsWith('framework:'));
    await settle(2000);
    expect(commands()).toStrictEqual(['init']);

    answerInit();
    await settle();
    expect(commands()[0]).toBe('init');
    expect(commands()).toStrictEqual(expect.arrayContaining(held));
  });
});

describe('init failure', () => {
  it.each<[string, unknown, string]>([
    ['a core text, in quotes with \\n', 'Failed to create launcher directory.\nPermission denied (os error 13)', '"Failed to create launcher directory.\\nPermission denied (os error 13)"'],
    ['an error object, its message', new Error('bridge broke'), 'bridge broke'],
    ['an object, its JSON text', { code: 5 }, '{"code":5}'],
  ])('shows %s', (_kind, error, text) => {
    expect(initErrorText(error)).toBe(text);
  });

  it('replaces every screen but the title bar at once, and logs the error', async () => {
    const error = 'Failed to create launcher directory.\nPermission denied (os error 13)';
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { calls } = startFrame('/', async (command) => {
      if (command === 'init') throw error;
      return null;
    });
    await settle();

    expect(overlay()).toBeNull();
    expect(screen.queryByRole('complementary')).toBeNull();
    expect(screen.getByText('Korvash Launcher')).toBeTruthy();
    expect(screen.getByText(/^An error has occurred when attempted to initalize the launcher\./)).toBeTruthy();
    expect(screen.getByText('"Failed to create launcher directory.\\nPermission denied (os error 13)"')).toBeTruthy();
    expect(calls('framework:log|write')).toContainEqual([
      'framework:log|write',
      { level: 'error', message: JSON.stringify(error) },
    ]);
  });
});

describe('title bar', () => {
  const pressTitle = () => fireEvent.mouseDown(screen.getByText('Korvash Launcher'), { button: 0 });
  // The window operations in the order they were sent.
  const windowCalls = (bridge: { invoke: { mock: { calls: unknown[][] } } }) =>
    bridge.invoke.mock.calls
      .map(([command]) => String(command))
      .filter((command) => command.startsWith('framework:window|') && command !== 'framework:window|is_visible')
      .map((command) => command.slice('framework:window|'.length));

  it.each([
    { maximized: false, toggle: 'maximize' },
    { maximized: true, toggle: 'unmaximize' },
  ])('two quick presses $toggle the window; a third, 200 ms later, drags it', async ({ maximized, toggle }) => {
    const { bridge } = startFrame('/', async (command) => (command === 'framework:window|is_maximized' ? maximized : null));
    await settle();

    pressTitle();
    await settle(PRESS_WINDOW_MS - 30);
    pressTitle();
    await settle(200);
    expect(windowCalls(bridge)).toStrictEqual(['is_maximized', toggle]);

    pressTitle();
    await settle(PRESS_WINDOW_MS - 1);
    expect(windowCalls(bridge)).toStrictEqual(['is_maximized', toggle]);
    await settle(1);
    expect(windowCalls(bridge)).toStrictEqual(['is_maximized', toggle, 'start_dragging']);
  });

  it('holding a press drags once, and a press after that counts as a first press again', async () => {
    const { bridge } = startFrame();
    await settle();

    pressTitle();
    await settle(PRESS_WINDOW_MS + 10);
    pressTitle();
    await settle(PRESS_WINDOW_MS + 10);
    expect(windowCalls(bridge)).toStrictEqual(['start_dragging', 'start_dragging']);
  });

  it('a press released before the drag would start moves nothing, and still counts for a double press', async () => {
    const { bridge } = startFrame('/', async (command) => (command === 'framework:window|is_maximized' ? false : null));
    await settle();

    pressTitle();
    await settle(50);
    fireEvent.mouseUp(window);
    await settle(PRESS_WINDOW_MS);
    expect(windowCalls(bridge)).toStrictEqual([]);

    pressTitle();
    fireEvent.mouseUp(window);
    await settle(30);
    pressTitle();
    fireEvent.mouseUp(window);
    await settle(PRESS_WINDOW_MS);
    expect(windowCalls(bridge)).toStrictEqual(['is_maximized', 'maximize']);
  });

  it.each([
    { button: 'Minimize', call: 'minimize' },
    { button: 'Close', call: 'hide' },
  ])('a press on $button counts nothing and the click sends $call', async ({ button, call }) => {
    const { bridge, calls } = startFrame();
    await settle();
    const target = screen.getByRole('button', { name: button });

    fireEvent.mouseDown(target, { button: 0 });
    pressTitle();
    fireEvent.click(target);
    await settle(PRESS_WINDOW_MS);

    expect(windowCalls(bridge)).toStrictEqual([call, 'start_dragging']);
    expect(calls('framework:window|close')).toStrictEqual([]);
  });
});

describe('routes', () => {
  it.each([
    { path: '/', page: 'Korvash', edition: 'Community Edition' },
    { path: '/K7/NIGHTLY', page: 'Korvash', edition: 'Beta Test Client' },
    { path: '/k7/Legacy', page: 'Korvash', edition: 'Legacy Client' },
    { path: '/Queue', page: 'DOWNLOADS' },
    { path: '/Changelog/nightly', page: 'Changelog' },
    { path: '/settings', page: 'Settings' },
  ])('$path shows the $page page in the layout', async ({ path, page, edition }: { path: string; page: string; edition?: string }) => {
    startFrame(path);
    // A page other than the edition page shows once its code has been read.
    await vi.waitFor(() => screen.getByRole('heading', { level: 1 }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe(page);
    if (edition) expect(document.querySelector('.edition-page__edition')?.textContent).toBe(edition);
    expect(document.getElementById('content')?.contains(screen.getByRole('heading', { level: 1 }))).toBe(true);
  });

  it.each([
    { path: '/mods/custom/custom-1700000000000', text: 'Mod not found.' },
    { path: '/Mods/42?channel=nightly', text: 'Loading mod details...' },
  ])('$path shows the mod page in the layout', async ({ path, text }) => {
    startFrame(path);
    await vi.waitFor(() => screen.getByText(text));
    expect(document.getElementById('content')?.contains(screen.getByText(text))).toBe(true);
  });

  it('shows the not-found screen in place of the layout for an unknown path, with the title bar kept', async () => {
    startFrame('/k7/unknown');
    await settle();
    expect(screen.getByRole('heading', { name: 'Not Found' })).toBeTruthy();
    expect(document.getElementById('content')).toBeNull();
    expect(screen.getByRole('button', { name: 'Minimize' })).toBeTruthy();
  });

  it.each([
    ['/index.html', '/'],
    ['/INDEX.HTML', '/'],
    ['/k7/stable', '/k7/stable'],
    ['/', '/'],
  ])('the window opening %s starts at %s', (path, start) => {
    expect(startPath(path)).toBe(start);
  });
});

describe('sidebar', () => {
  const task = (taskUUID: string): Task => ({
    kind: 'install',
    taskUUID,
    taskTag: 'Korvash',
    profile: 'latest',
    startedAt: null,
    start: async () => {},
  });

  it('counts the queued tasks on its Downloads entry', async () => {
    startFrame();
    await settle();
    const entry = () => screen.getByRole('link', { name: /^Downloads/ });
    expect(entry().textContent).toBe('Downloads ');
    expect(entry().getAttribute('href')).toBe('/queue');

    act(() => ['a', 'b', 'c'].forEach((id) => useTaskQueue.getState().add(task(id))));
    expect(entry().textContent).toBe('Downloads (3)');
  });

  it('opens the sign-in dialog from the user box while signed out', async () => {
    startFrame();
    await settle();
    fireEvent.click(screen.getByRole('button', { name: 'Sign In' }));
    await settle();
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  // A signed-in session as the secret store and the community service answer it.
  function signedIn(username: string, stats: { status: number; body: unknown }): Reply {
    const user = { email: `${username}@example.org`, username, accountId: '7' };
    useAuthStore.setState({ user });
    remoteReads.setQueryData(goldKey(user.accountId), 1234);
    const token = makeToken({ ...user, exp: Date.now() / 1000 + 24 * 3600 });
    return async (command, args = {}) => {
      if (command === 'framework:secrets|get') return args.key === 'auth-token' ? token : 'refresh-token';
      if (command !== 'framework:http|fetch') return null;
      const url = String(args.url);
      if (url.endsWith('/api/items/gold')) return { status: 200, headers: {}, body: '1234' };
      if (url.endsWith(`/api/stats/${username}`)) return { status: stats.status, headers: {}, body: JSON.stringify(stats.body) };
      return { status: 404, headers: {}, body: '' };
    };
  }

  it('shows the signed-in player with level, gold and points, linked to the account page', async () => {
    startFrame('/', signedIn('ada', { status: 200, body: { exp: 27, achievementPoints: 56789 } }));
    await settle();

    const box = screen.getByText('ada').closest('a')!;
    expect(box.getAttribute('href')).toBe('/account');
    expect(box.textContent).toContain('Level 2');
    expect(box.textContent).toContain((1234).toLocaleString());
    expect(box.textContent).toContain((56789).toLocaleString());
    expect(screen.getByTestId('avatar').textContent).toBe('A');
  });

  it('signs out with the user box button from any page and ends on the start page', async () => {
    const { router } = startFrame('/queue', signedIn('cy', { status: 200, body: {} }));
    fireEvent.click(await vi.waitFor(() => screen.getByRole('button', { name: 'Sign out' })));
    // The click goes on to the account page, whose code is read before it sends the player on.
    await vi.waitFor(() => expect(router.state.location.pathname).toBe('/'));
    expect(useAuthStore.getState().user).toBeNull();
    expect(screen.getByRole('button', { name: 'Sign In' })).toBeTruthy();
  });

  it('reads "Signed in" when no statistics can be read', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    startFrame('/', signedIn('bo', { status: 500, body: '' }));
    act(() => remoteReads.removeQueries({ queryKey: goldKey('7') }));
    await settle();
    expect(screen.getByText('bo').closest('a')!.textContent).toContain('Signed in');
  });
});

describe('error fallback', () => {
  it('replaces everything with the error and a Close Launcher button that asks the window to close', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { calls } = startFrame();
    await settle();
    localStorage.setItem(QUERY_CACHE_KEY, '{"timestamp":1}');
    useTaskQueue.setState({ tasks: null as unknown as Task[] });
    await settle();

    expect(screen.getByText('An error has occurred. Please report this to our Discord or GitHub.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Minimize' })).toBeNull();
    expect(localStorage.getItem(QUERY_CACHE_KEY)).toBeNull();
    expect(calls('framework:log|write')).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name: 'Close Launcher' }));
    await settle();
    expect(calls('framework:window|close')).toHaveLength(1);
    expect(calls('framework:window|hide')).toHaveLength(0);
  });
});

describe('shell events', () => {
  it('sends the stored toast switch to the tray once and stores the tray item changes', async () => {
    useToastSettings.getState().setToastsEnabled(false);
    const { calls, emit } = startFrame();
    await settle();
    expect(calls('set_tray_notifications_label')).toStrictEqual([['set_tray_notifications_label', { enabled: false }]]);

    act(() => emit('notifications-toggled', true));
    expect(useToastSettings.getState().toastsEnabled).toBe(true);
    expect(calls('set_tray_notifications_label')).toHaveLength(1);
  });

  it.each([
    { rejection: undefined, body: null },
    { rejection: 'Korvash is already running.', body: 'Korvash is already running.' },
    { rejection: { code: 1 }, body: 'Launch failed' },
  ])('launches from the tray at once; a rejection $rejection toasts $body', async ({ rejection, body }) => {
    const { calls, emit } = startFrame('/', async (command) => {
      if (command === 'launch' && rejection !== undefined) throw rejection;
      if (command === 'framework:window|is_visible') return false;
      return null;
    });
    await settle();

    act(() => emit('tray-play', 'beta'));
    await settle();

    expect(calls('launch')).toStrictEqual([['launch', { appName: 'Korvash', profile: 'beta' }]]);
    expect(calls('verify_files')).toStrictEqual([]);
    expect(calls('show_notification')).toStrictEqual(
      body === null ? [] : [['show_notification', { title: 'Cannot Launch', body }]],
    );
  });
});
