import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient, persistQueryCache, QUERY_CACHE_KEY } from './queryCache';

const HOUR = 60 * 60 * 1000;
const NOW = Date.UTC(2025, 5, 1, 12);
const ARTICLE = { id: 1, title: 'First article', author: 'Ragna', content: 'Text' };
const FRESH = { id: 2, title: 'Fresh', author: 'Ragna', content: 'Text' };

interface StoredQuery {
  queryKey: unknown[];
  data: unknown;
  readAt: number;
}

// A persisted copy as the cache writes it, by default holding one news index read an hour ago.
function storedCopy(timestamp: number | undefined, queries: StoredQuery[] = [{ queryKey: ['NewsIndex'], data: [ARTICLE], readAt: NOW - HOUR }]) {
  return JSON.stringify({
    timestamp,
    buster: '',
    clientState: {
      mutations: [],
      queries: queries.map(({ queryKey, data, readAt }) => ({
        queryKey,
        queryHash: JSON.stringify(queryKey),
        state: { data, dataUpdatedAt: readAt, status: 'success', fetchStatus: 'idle' },
      })),
    },
  });
}

async function restoredClient(copy: string) {
  localStorage.setItem(QUERY_CACHE_KEY, copy);
  const client = createQueryClient();
  await persistQueryCache(client);
  return client;
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW });
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

describe('the persisted cache of remote reads', () => {
  it.each([
    { copy: 'written 23 hours ago', stored: storedCopy(NOW - 23 * HOUR), restored: true },
    { copy: 'written 25 hours ago', stored: storedCopy(NOW - 25 * HOUR), restored: false },
    { copy: 'without its time', stored: storedCopy(undefined), restored: false },
    { copy: 'that cannot be read', stored: '{"timestamp":', restored: false },
  ])('a copy $copy is restored: $restored', async ({ stored, restored }) => {
    localStorage.setItem(QUERY_CACHE_KEY, stored);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const client = createQueryClient();

    await persistQueryCache(client);

    expect(client.getQueryData(['NewsIndex'])).toStrictEqual(restored ? [ARTICLE] : undefined);
    expect(localStorage.getItem(QUERY_CACHE_KEY) !== null).toBe(restored);
  });

  it('still persists its changes after an unreadable copy was removed', async () => {
    localStorage.setItem(QUERY_CACHE_KEY, 'not json');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const client = createQueryClient();
    await persistQueryCache(client);

    client.setQueryData(['NewsIndex'], [FRESH]);
    await vi.advanceTimersByTimeAsync(1000);

    expect(localStorage.getItem(QUERY_CACHE_KEY)).toContain('"Fresh"');
  });

  it('writes the newest successful entries with their time, at most once a second', async () => {
    const client = createQueryClient();
    await persistQueryCache(client);

    client.setQueryData(['Changelog', 'stable'], 'v1');
    await vi.advanceTimersByTimeAsync(600);
    client.setQueryData(['Changelog', 'stable'], 'v2');
    await vi.advanceTimersByTimeAsync(399);
    expect(localStorage.getItem(QUERY_CACHE_KEY)).toBeNull();

    await vi.advanceTimersByTimeAsync(1);
    const written = JSON.parse(localStorage.getItem(QUERY_CACHE_KEY)!);
    expect(written.timestamp).toBe(NOW + 600);
    expect(written.clientState.queries.map((query: { state: { data: unknown } }) => query.state.data)).toStrictEqual([
      'v2',
    ]);
  });

  it('keeps each entry only 24 hours from its read, however often a start wrote the copy anew', async () => {
    const client = await restoredClient(
      storedCopy(NOW - HOUR, [
        { queryKey: ['NewsIndex'], data: [ARTICLE], readAt: NOW - 23 * HOUR },
        { queryKey: ['Changelog', 'stable'], data: 'old', readAt: NOW - 25 * HOUR },
      ]),
    );

    expect(client.getQueryData(['NewsIndex'])).toStrictEqual([ARTICLE]);
    expect(client.getQueryData(['Changelog', 'stable'])).toBeUndefined();
    expect(client.getQueryState(['NewsIndex'])?.dataUpdatedAt).toBe(NOW - 23 * HOUR);

    // The next start, 2 hours on, finds the copy written again: the news read is now 25 hours old.
    client.setQueryData(['Changelog', 'beta'], 'new');
    await vi.advanceTimersByTimeAsync(1000);
    vi.setSystemTime(NOW + 2 * HOUR);
    const next = await restoredClient(localStorage.getItem(QUERY_CACHE_KEY)!);

    expect(next.getQueryData(['NewsIndex'])).toBeUndefined();
    expect(next.getQueryData(['Changelog', 'beta'])).toBe('new');
  });

  it.each([
    ['a news index whose item has a title that is an object', ['NewsIndex'], { 0: ARTICLE }],
    ['an article with no content', ['NewsArticle', 1], { ...ARTICLE, content: null }],
    ['a changelog that is no text', ['Changelog', 'stable'], { text: 'v1' }],
    ['a catalogue page whose items are no list', ['ModsList', 1, 24, 'downloads', true, [], ''], { items: 5, totalCount: 1 }],
    ['a mod detail without versions', ['ModDetail', 3], { id: 3, versions: null }],
    ['a read of a kind that is never stored', ['PlayerStats', 'bo'], { exp: 1 }],
  ])('drops %s before any view reads it, and keeps the rest', async (_, queryKey, data) => {
    const client = await restoredClient(
      storedCopy(NOW - HOUR, [
        { queryKey, data, readAt: NOW - HOUR },
        { queryKey: ['NewsArticle', 2], data: FRESH, readAt: NOW - HOUR },
      ]),
    );

    expect(client.getQueryData(queryKey)).toBeUndefined();
    expect(client.getQueryData(['NewsArticle', 2])).toStrictEqual(FRESH);
  });

  it('stores only reads of the stored kinds whose data is their record', async () => {
    const client = createQueryClient();
    await persistQueryCache(client);

    client.setQueryData(['NewsArticle', 1], ARTICLE);
    client.setQueryData(['NewsArticle', 2], { ...ARTICLE, id: 'two' });
    client.setQueryData(['PlayerStats', 'bo'], { exp: 1, achievementPoints: null });
    await vi.advanceTimersByTimeAsync(1000);

    const written = JSON.parse(localStorage.getItem(QUERY_CACHE_KEY)!);
    expect(written.clientState.queries.map((query: { queryKey: unknown }) => query.queryKey)).toStrictEqual([['NewsArticle', 1]]);
  });

  it.each([
    ['a news article', ['NewsArticle', 1], ARTICLE, HOUR],
    ['a changelog', ['Changelog', 'stable'], 'v1', 10 * 60 * 1000],
    ['a catalogue page', ['ModsList', 1, 24, 'downloads', true, [], ''], { items: [], totalCount: 0 }, 5 * 60 * 1000],
  ])('forgets a restored %s that no view uses after its own lifetime', async (_, queryKey, data, lifetime) => {
    const client = await restoredClient(storedCopy(NOW - HOUR, [{ queryKey, data, readAt: NOW - HOUR }]));
    expect(client.getQueryData(queryKey)).toStrictEqual(data);

    await vi.advanceTimersByTimeAsync(lifetime - 1);
    expect(client.getQueryData(queryKey)).toStrictEqual(data);
    await vi.advanceTimersByTimeAsync(1);
    expect(client.getQueryData(queryKey)).toBeUndefined();
  });

  it('tries a failed read 3 more times after 1 s, 2 s and 4 s', async () => {
    const client = createQueryClient();
    const read = vi.fn(async () => {
      throw new Error('offline');
    });
    const settled = client.fetchQuery({ queryKey: ['NewsIndex'], queryFn: read }).catch((error: Error) => error.message);

    for (const [waitMs, reads] of [[0, 1], [999, 1], [1, 2], [2000, 3], [4000, 4], [60_000, 4]] as const) {
      await vi.advanceTimersByTimeAsync(waitMs);
      expect(read).toHaveBeenCalledTimes(reads);
    }
    await expect(settled).resolves.toBe('offline');
  });
});
