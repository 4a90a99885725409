import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices, makeToken, type Route } from '../test/fakeServices';
import { MAX_TIMER_DELAY } from './longTimeout';

const NOW = Date.UTC(2025, 5, 1, 12);
const MINUTE = 60_000;
const DAY = 86_400_000;

const player = { email: 'ragna@x.test', username: 'Ragna', accountId: 'acc-1' };
const tokenExpiringIn = (ms: number, user = player) => makeToken({ ...user, exp: (Date.now() + ms) / 1000 });
const renewed = { email: 'ragna@x.test', username: 'Ragna2', accountId: 'acc-1' };

const LOGIN = 'POST /api/authentication/login';
const REFRESH = 'POST /api/authentication/refresh-token';
const GOLD = 'GET /api/items/gold';

// A fresh module for each test: the store, its one timer and its secret load start anew.
async function start(routes: Record<string, Route> = {}, secrets: Record<string, string> = {}) {
  vi.resetModules();
  const services = installFakeServices(routes, new Map(Object.entries(secrets)));
  const { useAuthStore } = await import('./authStore');
  const { remoteReads } = await import('../frame/remoteReads');
  const { goldKey } = await import('./goldAmount');
  const count = (route: string) => services.requests.filter((r) => `${r.method} ${r.path}` === route).length;
  // The gold as the cache holds it for the account, as the views read it; null when never read.
  const gold = () => remoteReads.getQueryData<number>(goldKey(player.accountId)) ?? null;
  return { ...services, store: useAuthStore, count, gold };
}

// A refresh whose successful answer waits until the test lets it go.
function heldRefresh() {
  let answer!: () => void;
  const route: Route = () =>
    new Promise((resolve) => {
      answer = () => resolve({ body: { token: tokenExpiringIn(DAY), refreshToken: 'r2' } });
    });
  return { route, answer: () => answer() };
}

const refreshReply = (): Route => () => ({ body: { token: tokenExpiringIn(40 * DAY, renewed), refreshToken: 'r2' } });

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ now: NOW });
});

afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe('refresh timing', () => {
  it.each<[string, number | null, [number, number][]]>([
    ['expiring in 4 minutes refreshes at once', 4 * MINUTE, [[0, 1]]],
    [
      'expiring in 10 minutes refreshes 5 minutes before',
      10 * MINUTE,
      [
        [5 * MINUTE - 1, 0],
        [1, 1],
      ],
    ],
    [
      'expiring beyond the longest browser timer waits the whole delay',
      30 * DAY,
      [
        [1, 0],
        [MAX_TIMER_DELAY, 0],
        [30 * DAY - 5 * MINUTE - MAX_TIMER_DELAY - 2, 0],
        [1, 1],
      ],
    ],
    ['without an expiry never refreshes', null, [[60 * DAY, 0]]],
  ])('a token %s', async (_, expiresIn, steps) => {
    const token = expiresIn === null ? makeToken(player) : tokenExpiringIn(expiresIn);
    const login = { body: { token, refreshToken: 'r1' } };
    const { store, count } = await start({ [LOGIN]: login, [REFRESH]: refreshReply() });

    await store.getState().login(player.email, 'pw');
    for (const [advance, refreshes] of steps) {
      await vi.advanceTimersByTimeAsync(advance);
      expect(count(REFRESH)).toBe(refreshes);
    }
  });

  it('runs one refresh at a time, a second call joining the first', async () => {
    const held = heldRefresh();
    const { store, count } = await start(
      { [REFRESH]: held.route },
      { 'refresh-token': 'r1' },
    );
    const restoring = store.getState().restoreSession();
    await vi.advanceTimersByTimeAsync(0);

    const second = store.getState().refreshSession();
    held.answer();

    await expect(second).resolves.toBe(true);
    await restoring;
    expect(count(REFRESH)).toBe(1);
    expect(store.getState().refreshToken).toBe('r2');
  });
});

describe('refresh answers', () => {
  async function signedInThenRefreshAnswered(status: number) {
    const services = await start({
      [LOGIN]: { body: { token: tokenExpiringIn(10 * MINUTE), refreshToken: 'r1' } },
      [GOLD]: { body: '1250' },
      [REFRESH]: { status, body: { message: 'no' } },
    });
    await services.store.getState().login(player.email, 'pw');
    await vi.advanceTimersByTimeAsync(5 * MINUTE);
    return services;
  }

  it('a server error keeps the player signed in and schedules nothing', async () => {
    const { store, secrets, count, gold } = await signedInThenRefreshAnswered(500);
    const before = { ...store.getState() };

    await vi.advanceTimersByTimeAsync(DAY);

    expect(count(REFRESH)).toBe(1);
    expect(store.getState()).toMatchObject({ user: player, refreshToken: 'r1' });
    expect(gold()).toBe(1250);
    expect(store.getState().authToken).toBe(before.authToken);
    expect([...secrets.keys()].sort()).toStrictEqual(['auth-token', 'refresh-token']);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([401, 400])('status %i signs out and clears the account data and the stored tokens', async (status) => {
    const { store, secrets, gold } = await signedInThenRefreshAnswered(status);

    expect(store.getState()).toMatchObject({ authToken: null, refreshToken: null, user: null });
    expect(gold()).toBeNull();
    expect(secrets.size).toBe(0);
    expect(localStorage.getItem('auth-store')).toBe('{"state":{"user":null},"version":0}');
  });

  it('a refresh answered after a sign-out does not sign the player back in', async () => {
    const held = heldRefresh();
    const { store, secrets } = await start(
      { [REFRESH]: held.route },
      { 'auth-token': tokenExpiringIn(-MINUTE), 'refresh-token': 'r1' },
    );

    const restoring = store.getState().restoreSession();
    await vi.advanceTimersByTimeAsync(0);
    store.getState().logout();
    held.answer();
    await restoring;
    await vi.advanceTimersByTimeAsync(0);

    expect(store.getState()).toMatchObject({ authToken: null, refreshToken: null, user: null });
    expect(secrets.size).toBe(0);
  });
});

describe('restoreSession', () => {
  it.each<[string, () => Record<string, string>, { refreshes: number; goldWith: string | null; user: unknown }]>([
    ['nothing stored', () => ({}), { refreshes: 0, goldWith: null, user: null }],
    [
      'only an access token',
      () => ({ 'auth-token': tokenExpiringIn(DAY) }),
      { refreshes: 0, goldWith: null, user: player },
    ],
    [
      'a valid access token',
      () => ({ 'auth-token': tokenExpiringIn(DAY), 'refresh-token': 'r1' }),
      { refreshes: 0, goldWith: 'stored', user: player },
    ],
    [
      'an expired access token',
      () => ({ 'auth-token': tokenExpiringIn(-MINUTE), 'refresh-token': 'r1' }),
      { refreshes: 1, goldWith: 'renewed', user: renewed },
    ],
    [
      'an unreadable access token',
      () => ({ 'auth-token': 'not-a-token', 'refresh-token': 'r1' }),
      { refreshes: 1, goldWith: 'renewed', user: renewed },
    ],
    ['a refresh token alone', () => ({ 'refresh-token': 'r1' }), { refreshes: 1, goldWith: 'renewed', user: renewed }],
  ])('with %s', async (_, secrets, expected) => {
    const stored = secrets();
    localStorage.setItem('auth-store', JSON.stringify({ state: { user: player }, version: 0 }));
    const { store, count, requests } = await start({ [REFRESH]: refreshReply(), [GOLD]: { body: '7' } }, stored);

    await store.getState().restoreSession();
    await vi.advanceTimersByTimeAsync(0);

    const gold = requests.find((r) => r.path === '/api/items/gold');
    const goldToken = gold?.headers?.Authorization?.replace('Bearer ', '');
    expect(count(REFRESH)).toBe(expected.refreshes);
    expect(goldToken === undefined ? null : goldToken === stored['auth-token'] ? 'stored' : 'renewed').toBe(
      expected.goldWith,
    );
    expect(store.getState().user).toStrictEqual(expected.user);
  });

  it('schedules the refresh of a valid stored token', async () => {
    const { store, count } = await start({ [REFRESH]: refreshReply() }, {
      'auth-token': tokenExpiringIn(60 * MINUTE),
      'refresh-token': 'r1',
    });

    await store.getState().restoreSession();
    await vi.advanceTimersByTimeAsync(55 * MINUTE);

    expect(count(REFRESH)).toBe(1);
  });
});

describe('storage', () => {
  it('keeps exactly the user record in local storage and the tokens in the secret store', async () => {
    const token = tokenExpiringIn(DAY);
    const { store, secrets, gold } = await start({ [LOGIN]: { body: { token, refreshToken: 'r1' } }, [GOLD]: { body: '3' } });

    await store.getState().login(player.email, 'pw');
    await vi.advanceTimersByTimeAsync(0);

    expect(Object.keys(localStorage)).toStrictEqual(['auth-store']);
    expect(localStorage.getItem('auth-store')).toBe(JSON.stringify({ state: { user: player }, version: 0 }));
    expect(Object.fromEntries(secrets)).toStrictEqual({ 'auth-token': token, 'refresh-token': 'r1' });
    expect(gold()).toBe(3);

    store.getState().logout();
    await vi.advanceTimersByTimeAsync(0);

    expect(localStorage.getItem('auth-store')).toBe('{"state":{"user":null},"version":0}');
    expect(secrets.size).toBe(0);
    expect(store.getState()).toMatchObject({ authToken: null, refreshToken: null, user: null });
    expect(gold()).toBeNull();
  });

  it('takes only the user from a stored record', async () => {
    const record = { state: { user: player, authToken: 'x', gold: 9 }, version: 0 };
    localStorage.setItem('auth-store', JSON.stringify(record));

    const { store, gold } = await start();

    expect(store.getState()).toMatchObject({ user: player, authToken: null });
    expect(gold()).toBeNull();
  });

  it.each([{ ...player, username: 42 }, { email: player.email }, 'someone', null])(
    'drops a stored user that is not a record of texts: %j',
    async (user) => {
      localStorage.setItem('auth-store', JSON.stringify({ state: { user }, version: 0 }));

      const { store } = await start();

      expect(store.getState().user).toBeNull();
    },
  );

  it('a failed login changes nothing and carries the status and data', async () => {
    const { store, secrets } = await start({ [LOGIN]: { status: 401, body: { message: 'Invalid credentials' } } });

    await expect(store.getState().login(player.email, 'bad')).rejects.toMatchObject({
      message: 'HTTP 401',
      status: 401,
      data: { message: 'Invalid credentials' },
    });
    expect(store.getState()).toMatchObject({ authToken: null, user: null });
    expect(secrets.size).toBe(0);
    expect(localStorage.length).toBe(0);
  });
});
