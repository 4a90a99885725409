import type { GenericSchema } from 'valibot';
import { changelogStoredReads } from '../news/changelog';
import { newsStoredReads } from '../news/newsQueries';
import { modDetailStoredReads } from '../mods/browse/modDetailQuery';
import { modsListStoredReads } from '../mods/browse/modQueries';

// What a query of the stored cache holds, by the first element of its key, and how long it stays in
// memory unused when it sets its own lifetime.
export interface StoredRead {
  schema: GenericSchema;
  gcTime?: number;
}

// Only these reads are stored and restored; each copy is checked against its record again when restored.
export const STORED_READS: Readonly<Record<string, StoredRead>> = {
  ...newsStoredReads,
  ...changelogStoredReads,
  ...modsListStoredReads,
  ...modDetailStoredReads,
};

export const storedReadOf = (queryKey: readonly unknown[]): StoredRead | undefined =>
  typeof queryKey[0] === 'string' ? STORED_READS[queryKey[0]] : undefined;
