import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient, persistQueryCache, QUERY_CACHE_KEY } from './queryCache';

const HOUR = 60 * 60 * 1000;
const NOW = Date.UTC(2025, 5, 1, 12);
const ARTICLE = { id: 1, title: 'First article', author: 'Ragna', content: 'Text' };
const FRESH = { id: 2, title: 'Fresh', author: 'Ragna', content: 'Text' };

// A persisted copy as the cache writes it, holding one news index read.
function storedCopy(timestamp: number | undefined) {
  return JSON.stringify({
    timestamp,
    buster: '',
    clientState: {
      mutations: [],
      queries: [
        {
          queryKey: ['NewsIndex'],
          queryHash: '["NewsIndex"]',
          state: { data: [ARTICLE], dataUpdatedAt: NOW - HOUR, status: 'success', fetchStatus: 'idle' },
        },
      ],
    },
  });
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
