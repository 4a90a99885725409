import { createSyncStoragePersister } from '@tanstack/query-sync-storage-persister';
import { hydrate, QueryClient, type DehydratedState, type Query } from '@tanstack/react-query';
import { persistQueryClientSubscribe, type PersistedClient } from '@tanstack/react-query-persist-client';
import { passes } from '../community/replySchema';
import { STORED_READS, storedReadOf } from './storedReads';

export const QUERY_CACHE_KEY = 'remote-reads-cache';
export const QUERY_CACHE_MAX_AGE_MS = 24 * 60 * 60 * 1000;

// One cache of remote reads for the whole front end. Stale at once, kept for the whole run unless a
// query sets its own lifetime (restored entries too), never re-read on focus; a failed read is tried
// 3 more times after 1 s, 2 s and 4 s.
export function createQueryClient(): QueryClient {
  const client = new QueryClient({
    defaultOptions: {
      queries: {
        refetchOnWindowFocus: false,
        staleTime: 0,
        gcTime: Infinity,
        retry: 3,
        retryDelay: (failures) => Math.min(1000 * 2 ** failures, 30_000),
      },
    },
  });
  for (const [name, { gcTime }] of Object.entries(STORED_READS)) {
    if (gcTime !== undefined) client.setQueryDefaults([name], { gcTime });
  }
  return client;
}

// A successful read of a stored kind whose data is its record.
const storable = (queryKey: readonly unknown[], status: string, data: unknown, readAt: number, now: number) => {
  const read = storedReadOf(queryKey);
  return status === 'success' && read !== undefined && now - readAt <= QUERY_CACHE_MAX_AGE_MS && passes(read.schema, data);
};

const shouldDehydrateQuery = (query: Query) =>
  storable(query.queryKey, query.state.status, query.state.data, query.state.dataUpdatedAt, Date.now());

// The entries of a stored copy that may be shown: each keeps the time it was read, so one read more
// than 24 hours ago goes however often the copy was written since.
function restorableState(copy: PersistedClient, now: number): DehydratedState | null {
  if (!copy.timestamp || now - copy.timestamp > QUERY_CACHE_MAX_AGE_MS || copy.buster !== '') return null;
  const queries = copy.clientState.queries.filter(({ queryKey, state }) =>
    storable(queryKey, state.status, state.data, state.dataUpdatedAt, now),
  );
  return { ...copy.clientState, queries };
}

let stopPersisting: (() => void) | null = null;

// Restores what may be shown of the stored copy (an unreadable or too old copy is removed), then
// writes the storable entries at most once a second with the newest state. Answers when the restore
// has finished.
export async function persistQueryCache(client: QueryClient, storage: Storage = localStorage): Promise<void> {
  const persister = createSyncStoragePersister({ storage, key: QUERY_CACHE_KEY, throttleTime: 1000 });
  try {
    const copy = await persister.restoreClient();
    const state = copy && restorableState(copy, Date.now());
    if (state) hydrate(client, state);
    else if (copy) await persister.removeClient();
  } catch (failure) {
    console.warn('The stored cache of remote reads could not be read and was removed:', failure);
    await persister.removeClient();
  }
  stopPersisting?.();
  stopPersisting = persistQueryClientSubscribe({ queryClient: client, persister, dehydrateOptions: { shouldDehydrateQuery } });
}

// After a screen broke, the next start reads everything afresh.
export function discardStoredReads(storage: Storage = localStorage): void {
  stopPersisting?.();
  stopPersisting = null;
  storage.removeItem(QUERY_CACHE_KEY);
}
