import { createSyncStoragePersister } from '@tanstack/query-sync-storage-persister';
import { QueryClient } from '@tanstack/react-query';
import { persistQueryClientRestore, persistQueryClientSubscribe } from '@tanstack/react-query-persist-client';

export const QUERY_CACHE_KEY = 'remote-reads-cache';
export const QUERY_CACHE_MAX_AGE_MS = 24 * 60 * 60 * 1000;

// One cache of remote reads for the whole front end. Stale at once, kept for the whole run, never
// re-read on focus; a failed read is tried 3 more times after 1 s, 2 s and 4 s.
export function createQueryClient(): QueryClient {
  return new QueryClient({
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
}

// Restores a copy at most 24 hours old (any other copy is removed), then writes the successful entries
// at most once a second with the newest state. Answers when the restore has finished. The library's own
// pairing of the two would never persist again after an unreadable copy, so they are paired here.
export async function persistQueryCache(client: QueryClient, storage: Storage = localStorage): Promise<void> {
  const options = {
    queryClient: client,
    persister: createSyncStoragePersister({ storage, key: QUERY_CACHE_KEY, throttleTime: 1000 }),
    maxAge: QUERY_CACHE_MAX_AGE_MS,
  };
  await persistQueryClientRestore(options).catch((failure: unknown) =>
    console.warn('The stored cache of remote reads could not be read and was removed:', failure),
  );
  persistQueryClientSubscribe(options);
}
