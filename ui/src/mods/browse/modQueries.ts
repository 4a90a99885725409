import { keepPreviousData, queryOptions, useQuery, type QueryKey } from '@tanstack/react-query';
import { fetchModDetail, fetchMods, type ModsQuery } from '../../community/endpoints';
import type { SortKey } from './browsePrefsStore';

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

export const modDetailKey = (catalogueId: number) => ['ModDetail', catalogueId] as const;

// Only a larger page of the same list keeps showing the items already there while it loads.
const sameListButLonger = (key: QueryKey, previous: QueryKey) =>
  key.length === previous.length && key.every((part, i) => i === 2 || JSON.stringify(part) === JSON.stringify(previous[i]));

export function modsListQuery(view: CatalogueView) {
  const request = modsListRequest(view);
  const queryKey = modsListKey(request);
  return queryOptions({
    queryKey,
    queryFn: () => fetchMods(request),
    staleTime: CATALOGUE_FRESH_MS,
    placeholderData: (previous, previousQuery) =>
      previousQuery && sameListButLonger(queryKey, previousQuery.queryKey) ? keepPreviousData(previous) : undefined,
  });
}

export function modDetailQuery(catalogueId: number) {
  return queryOptions({
    queryKey: modDetailKey(catalogueId),
    queryFn: () => fetchModDetail(catalogueId),
    staleTime: CATALOGUE_FRESH_MS,
  });
}

export const useModsList = (view: CatalogueView) => useQuery(modsListQuery(view));
export const useModDetail = (catalogueId: number) => useQuery({ ...modDetailQuery(catalogueId), enabled: Number.isInteger(catalogueId) });
