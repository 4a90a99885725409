import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter } from 'react-router';
import { useAuthStore } from '../community/authStore';
import { goldKey } from '../community/goldAmount';
import { closeDialog } from '../dialogs/dialogStore';
import { UserBox } from '../frame/UserBox';
import { remoteReads } from '../frame/remoteReads';
import { removeFakeBridge } from '../test/fakeBridge';
import { openInDialogHost } from '../test/dialogHost';
import { installFakeServices, makeToken, type FakeReply, type Route } from '../test/fakeServices';
import { openGoldHistory } from './GoldHistoryDialog';
import { goldHistoryQuery } from './goldLog';
import { playerStatsQuery } from './playerStats';
import { fetchItems } from './runeItems';

const player = { email: 'ragna@x.test', username: 'Ragna', accountId: '7' };
const TOKEN = makeToken({ ...player, exp: Date.now() / 1000 + 86400 });
const RUNE = { id: 1, type: 1, color: 1, passive: 1, active: 1 };
const TRANSACTION = { id: 1, totalAmount: 5, boostAmount: 0, sourceType: 1, sourceName: null, eventName: null, createdAt: '2025-01-01T00:00:00' };

const STATS = 'GET /api/stats/Ragna';
const GOLD = 'GET /api/items/gold';
const HISTORY = 'GET /api/players/Ragna/profile?goldLogPage=1&goldLogPageSize=15';
const routes = (): Record<string, Route> => ({
  [STATS]: { body: { exp: 27, achievementPoints: 5 } },
  [GOLD]: { body: 1234567 },
  'GET /api/items/active': { body: [RUNE] },
  'GET /api/items/stored': { body: [RUNE] },
  [HISTORY]: { body: { goldLog: { transactions: [], totalCount: 0, page: 1 } } },
});

// A reply that waits until the test lets it go.
function held(reply: FakeReply) {
  let release!: () => void;
  const route: Route = () => new Promise((resolve) => (release = () => resolve(reply)));
  return { route, release: () => release() };
}

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const signIn = (user = player) => useAuthStore.setState({ authToken: TOKEN, refreshToken: 'r', user });
const playerReads = () => remoteReads.getQueryCache().findAll({ queryKey: ['Player'] });

// Each way the player's records are read, as the views and the stores read them.
const READS: [string, () => Promise<unknown>][] = [
  ['the statistics', () => remoteReads.fetchQuery(playerStatsQuery(player))],
  ['the gold', () => useAuthStore.getState().fetchGold()],
  ['the active items', () => fetchItems(remoteReads, 'active')],
  ['the stored items', () => fetchItems(remoteReads, 'stored')],
  ['a gold history page', () => remoteReads.fetchQuery(goldHistoryQuery(player, 1))],
];

function showUserBox() {
  render(
    <QueryClientProvider client={remoteReads}>
      <MemoryRouter>
        <UserBox />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}
const subtitle = () => document.querySelector('.user-box__subtitle')?.textContent;

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  act(() => closeDialog());
  act(() => useAuthStore.setState({ authToken: null, refreshToken: null, user: null }));
  remoteReads.clear();
  vi.useRealTimers();
  removeFakeBridge();
});

describe("the player's reads", () => {
  it.each(READS)('signing out takes %s out of the cache', async (_name, read) => {
    installFakeServices(routes());
    signIn();
    await read();
    expect(playerReads()).toHaveLength(1);
    act(() => useAuthStore.getState().logout());
    expect(playerReads()).toHaveLength(0);
  });

  it.each<[string, string, unknown, () => Promise<unknown>]>([
    ['the gold', GOLD, 1234567, READS[1]![1]],
    ['the active items', 'GET /api/items/active', [RUNE], READS[2]![1]],
    ['the stored items', 'GET /api/items/stored', [RUNE], READS[3]![1]],
  ])('%s answered after a sign-out lands nowhere', async (_name, route, body, read) => {
    const late = held({ body });
    installFakeServices({ ...routes(), [route]: late.route });
    signIn();
    const reading = read();
    await settle();
    act(() => useAuthStore.getState().logout());
    late.release();
    await reading;
    expect(playerReads().filter((query) => query.state.data !== undefined)).toHaveLength(0);
  });
});

describe('the user box', () => {
  it('reads the statistics again when a refresh renews the user record, and shows them unknown when that fails', async () => {
    const services = installFakeServices(routes());
    signIn();
    remoteReads.setQueryData(goldKey(player.accountId), 1234567);
    showUserBox();
    await settle();
    expect(subtitle()).toBe(`Level 2 ${(1234567).toLocaleString()} ${(5).toLocaleString()}`);

    services.routes[STATS] = { status: 500, body: '' };
    act(() => signIn({ ...player }));
    await settle();
    expect(services.requests.filter((request) => `GET ${request.path}` === STATS)).toHaveLength(2);
    expect(subtitle()).toBe(` ${(1234567).toLocaleString()}`);
  });

  it("shows none of a signed-out player's figures to the next player", async () => {
    const services = installFakeServices({ ...routes(), 'GET /api/stats/Bo': { status: 500, body: '' } });
    signIn();
    await useAuthStore.getState().fetchGold();
    showUserBox();
    await settle();
    expect(subtitle()).toContain('Level 2');

    act(() => useAuthStore.getState().logout());
    act(() => signIn({ email: 'bo@x.test', username: 'Bo', accountId: '8' }));
    await settle();
    expect(subtitle()).toBe('Signed in');
    expect(services.requests.map((request) => request.path)).toContain('/api/stats/Bo');
  });
});

describe('the gold history', () => {
  it('keeps its pages only while it is open: the next opening reads afresh', async () => {
    const services = installFakeServices({
      [HISTORY]: { body: { goldLog: { transactions: [TRANSACTION], totalCount: 1, page: 1 } } },
    });
    signIn();
    void openInDialogHost(openGoldHistory, remoteReads);
    await settle();
    expect(screen.getAllByRole('row')).toHaveLength(2);
    act(() => closeDialog());
    expect(playerReads()).toHaveLength(0);

    services.routes[HISTORY] = { status: 500, body: '' };
    void openGoldHistory();
    await settle();
    expect(screen.getByText('No transactions found')).toBeTruthy();
  });
});
