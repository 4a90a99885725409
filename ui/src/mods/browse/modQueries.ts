import { useEffect } from 'react';
import { keepPreviousData, queryOptions, useQuery, useQueryClient, type QueryClient, type QueryKey } from '@tanstack/react-query';
import * as v from 'valibot';
import { communityUrl } from '../../community/endpoints';
import { getJson } from '../../community/http';
import { integer, listOf, readReply } from '../../community/replySchema';
import type { SortKey } from './browsePrefsStore';

export const CatalogueTagSchema = v.object({
  id: integer,
  name: v.string(),
  color: v.string(),
  slug: v.string(),
});
export type CatalogueTag = v.InferOutput<typeof CatalogueTagSchema>;

const CatalogueModSchema = v.object({
  id: integer,
  name: v.string(),
  author: v.string(),
  primaryImageUrl: v.nullable(v.string()),
  isPinned: v.boolean(),
  totalDownloads: v.number(),
  latestVersion: v.string(),
  tags: listOf(CatalogueTagSchema, 'a catalogue mod\'s tags'),
});
export type CatalogueMod = v.InferOutput<typeof CatalogueModSchema>;

export const ModsListSchema = v.object({
  items: listOf(CatalogueModSchema, 'the catalogue page'),
  totalCount: v.number(),
});
export type ModsList = v.InferOutput<typeof ModsListSchema>;

// An answer no view shows is forgotten once it would be read again anyway: every "Load More..." and
// every search text makes a list of its own, which kept for the whole run add up without end.
export const CATALOGUE_LIFETIME_MS = 5 * 60 * 1000;

export const modsListStoredReads = { ModsList: { schema: ModsListSchema, gcTime: CATALOGUE_LIFETIME_MS } };

export interface ModsQuery {
  page: number;
  pageSize: number;
  sortBy: string;
  sortDesc: boolean;
  tagIds: readonly number[];
  search?: string;
}

// "Load More..." asks again for page 1, one page size larger, so the list stays one answer in one order.
export const MODS_PAGE_SIZE = 24;
export const CATALOGUE_FRESH_MS = 5 * 60 * 1000;

export interface CatalogueView {
  pageCount: number;
  sortBy: SortKey;
  sortDesc: boolean;
  // In the order the player selected them: the request lists them so.
  selectedTagIds: readonly number[];
  search: string;
}

export function modsListRequest(view: CatalogueView): ModsQuery {
  return {
    page: 1,
    pageSize: MODS_PAGE_SIZE * view.pageCount,
    sortBy: view.sortBy,
    sortDesc: view.sortDesc,
    tagIds: view.selectedTagIds,
    ...(view.search !== '' && { search: view.search }),
  };
}

// The same tags in another order are the same answer.
export function modsListKey(request: ModsQuery) {
  const tagIds = [...request.tagIds].sort((a, b) => a - b);
  return ['ModsList', request.page, request.pageSize, request.sortBy, request.sortDesc, tagIds, request.search ?? ''] as const;
}

export async function readModsList(query: ModsQuery): Promise<ModsList> {
  const params = new URLSearchParams({
    page: String(query.page),
    pageSize: String(query.pageSize),
    sortBy: query.sortBy,
    sortDesc: String(query.sortDesc),
  });
  for (const tagId of query.tagIds) params.append('tagIds', String(tagId));
  if (query.search) params.append('search', query.search);
  return readReply(ModsListSchema, 'the catalogue page', await getJson(communityUrl(`/api/mods?${params}`)));
}

// Only a larger page of the same list keeps showing the items already there while it loads.
const sameListButLonger = (key: QueryKey, previous: QueryKey) =>
  key.length === previous.length && key.every((part, i) => i === 2 || JSON.stringify(part) === JSON.stringify(previous[i]));

export function modsListQuery(view: CatalogueView) {
  const request = modsListRequest(view);
  const queryKey = modsListKey(request);
  return queryOptions({
    queryKey,
    queryFn: () => readModsList(request),
    staleTime: CATALOGUE_FRESH_MS,
    gcTime: CATALOGUE_LIFETIME_MS,
    placeholderData: (previous, previousQuery) =>
      previousQuery && sameListButLonger(queryKey, previousQuery.queryKey) ? keepPreviousData(previous) : undefined,
  });
}

// A longer list's answer holds the items of the same list's shorter ones, which only a "Load More..."
// back to their length would show again, and then with the shorter list's items while it loads: those
// between the first page and `key`'s that no view shows are forgotten. The first page stays for a
// player coming back to the tab.
export function forgetShorterLists(client: QueryClient, key: QueryKey) {
  const size = key[2] as number;
  client.removeQueries({
    queryKey: ['ModsList'],
    predicate: (query) => {
      const shorter = query.queryKey[2] as number;
      return shorter > MODS_PAGE_SIZE && shorter < size && query.getObserversCount() === 0 && sameListButLonger(key, query.queryKey);
    },
  });
}

export function useModsList(view: CatalogueView) {
  const client = useQueryClient();
  const query = modsListQuery(view);
  const list = useQuery(query);
  const answered = list.isSuccess && !list.isPlaceholderData;
  const keyText = JSON.stringify(query.queryKey);
  useEffect(() => {
    if (answered) forgetShorterLists(client, JSON.parse(keyText) as QueryKey);
  }, [answered, client, keyText]);
  return list;
}
