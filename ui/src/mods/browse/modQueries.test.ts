import { QueryClient, QueryObserver } from '@tanstack/react-query';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createQueryClient } from '../../frame/queryCache';
import { removeFakeBridge } from '../../test/fakeBridge';
import { installFakeServices } from '../../test/fakeServices';
import { forgetShorterLists, modsListKey, modsListQuery, modsListRequest, type CatalogueView } from './modQueries';

afterEach(() => {
  removeFakeBridge();
  vi.useRealTimers();
});

const view = (changes: Partial<CatalogueView> = {}): CatalogueView => ({
  pageCount: 1,
  sortBy: 'downloads',
  sortDesc: true,
  selectedTagIds: [],
  search: '',
  ...changes,
});

describe('catalogue reads', () => {
  it.each([
    [1, 24],
    [2, 48],
    [3, 72],
  ])('page count %i asks for page 1 with %i items', (pageCount, pageSize) => {
    expect(modsListRequest(view({ pageCount }))).toMatchObject({ page: 1, pageSize });
  });

  it('keys the list by its parameters, with the tags sorted and the search text as it is', () => {
    expect(modsListKey(modsListRequest(view({ pageCount: 3, sortBy: 'name', sortDesc: false, selectedTagIds: [5, 1], search: 'ash' })))).toEqual(
      ['ModsList', 1, 72, 'name', false, [1, 5], 'ash'],
    );
    expect(modsListKey(modsListRequest(view()))).toEqual(['ModsList', 1, 24, 'downloads', true, [], '']);
  });

  it('asks with the tags in selection order and the search only when there is one; the same tags share one answer', async () => {
    const answer = { items: [], totalCount: 0 };
    const { requests } = installFakeServices({
      'GET /api/mods?page=1&pageSize=48&sortBy=updatedAt&sortDesc=false&tagIds=5&tagIds=1&search=red+fox': { body: answer },
      'GET /api/mods?page=1&pageSize=24&sortBy=downloads&sortDesc=true': { body: answer },
    });
    const client = new QueryClient();
    const tagged = view({ pageCount: 2, sortBy: 'updatedAt', sortDesc: false, selectedTagIds: [5, 1], search: 'red fox' });
    await expect(client.fetchQuery(modsListQuery(tagged))).resolves.toEqual(answer);
    await client.fetchQuery(modsListQuery({ ...tagged, selectedTagIds: [1, 5] }));
    await client.fetchQuery(modsListQuery(view()));
    expect(requests.map((request) => request.path)).toEqual([
      '/api/mods?page=1&pageSize=48&sortBy=updatedAt&sortDesc=false&tagIds=5&tagIds=1&search=red+fox',
      '/api/mods?page=1&pageSize=24&sortBy=downloads&sortDesc=true',
    ]);
  });

  it('keeps an answer fresh for 5 minutes', () => {
    expect(modsListQuery(view()).staleTime).toBe(5 * 60 * 1000);
  });

  it('forgets the lists that no view shows after 5 minutes, so those "Load More..." leaves behind do not pile up', async () => {
    const page = (size: number) => `GET /api/mods?page=1&pageSize=${size}&sortBy=downloads&sortDesc=true`;
    const answer = { items: [], totalCount: 100 };
    installFakeServices({ [page(24)]: { body: answer }, [page(48)]: { body: answer }, [page(72)]: { body: answer } });
    vi.useFakeTimers();
    const client = createQueryClient();
    const views = [1, 2, 3].map((pageCount) => view({ pageCount }));
    for (const shown of views) await client.prefetchQuery(modsListQuery(shown));
    const kept = () => views.map((shown) => client.getQueryData(modsListQuery(shown).queryKey) !== undefined);

    vi.advanceTimersByTime(5 * 60 * 1000 - 1);
    expect(kept()).toEqual([true, true, true]);
    vi.advanceTimersByTime(1);
    expect(kept()).toEqual([false, false, false]);
  });

  it('forgets the shorter lists of the same query that a longer answer holds, but the first page and those a view shows', () => {
    const client = createQueryClient();
    const key = (pageCount: number, search = '') => modsListKey(modsListRequest(view({ pageCount, search })));
    const answer = { items: [], totalCount: 500 };
    for (const pageCount of [1, 2, 3, 4, 5]) client.setQueryData(key(pageCount), answer);
    client.setQueryData(key(2, 'ash'), answer);
    const unobserve = new QueryObserver(client, { queryKey: key(3), enabled: false }).subscribe(() => {});

    forgetShorterLists(client, key(5));
    unobserve();

    const kept = client
      .getQueryCache()
      .findAll({ queryKey: ['ModsList'] })
      .map(({ queryKey }) => [queryKey[2], queryKey[6]]);
    expect(kept).toEqual([
      [24, ''],
      [72, ''],
      [120, ''],
      [48, 'ash'],
    ]);
  });
});
