import { queryOptions, skipToken, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import * as v from 'valibot';
import { useAuthStore } from '../community/authStore';
import { communityUrl } from '../community/endpoints';
import { getJsonAuth, postJson } from '../community/http';
import { PLAYER_READ_OPTIONS, playerReadKey } from '../community/playerReads';
import { integer, listOf, readReply } from '../community/replySchema';
import { codeOf, type RuneCode } from './runeParts';

export const RuneItemSchema = v.object({ id: integer, type: integer, color: integer, passive: integer, active: integer });
export type RuneItem = v.InferOutput<typeof RuneItemSchema>;

export const RuneItemsSchema = listOf(RuneItemSchema, 'the items');

export interface RuneRequest {
  type: number;
  color: number;
  passive: number;
  active: number;
  isRandom: boolean;
}

const bearer = (token: string) => ({ Authorization: `Bearer ${token}` });

// An item as the vault shows it.
export interface VaultItem {
  id: number;
  code: RuneCode;
}

export type ItemList = 'active' | 'stored';

export const itemsKey = (accountId: string, list: ItemList) => playerReadKey(accountId, 'Items', list);

function itemList(list: ItemList) {
  return async (token: string): Promise<RuneItem[]> =>
    readReply(RuneItemsSchema, `the ${list} items`, await getJsonAuth(communityUrl(`/api/items/${list}`), token));
}

export const readActiveItems = itemList('active');
export const readStoredItems = itemList('stored');
const READERS = { active: readActiveItems, stored: readStoredItems };

const vaultItemsOf = (items: RuneItem[]): VaultItem[] => items.map((item) => ({ id: item.id, code: codeOf(item) }));

export const itemsQuery = (accountId: string, token: string, list: ItemList) =>
  queryOptions({
    queryKey: itemsKey(accountId, list),
    queryFn: async () => vaultItemsOf(await READERS[list](token)),
    ...PLAYER_READ_OPTIONS,
  });

// Reads one of the signed-in player's lists anew; an unreadable list keeps what it held.
export async function fetchItems(client: QueryClient, list: ItemList): Promise<void> {
  const { authToken, user } = useAuthStore.getState();
  if (!authToken || !user) return;
  await client.fetchQuery(itemsQuery(user.accountId, authToken, list)).catch(() => {});
}

// The player's active and stored items as last read (empty before the first read and after signing out),
// read when the vault asks with `fetchActive` and `fetchStored`.
export function useVaultItems() {
  const client = useQueryClient();
  const accountId = useAuthStore((auth) => auth.user?.accountId) ?? '';
  const active = useQuery<VaultItem[]>({ queryKey: itemsKey(accountId, 'active'), queryFn: skipToken });
  const stored = useQuery<VaultItem[]>({ queryKey: itemsKey(accountId, 'stored'), queryFn: skipToken });
  const reads = useMemo(
    () => ({ fetchActive: () => fetchItems(client, 'active'), fetchStored: () => fetchItems(client, 'stored') }),
    [client],
  );
  return { activeItems: active.data ?? NO_ITEMS, storedItems: stored.data ?? NO_ITEMS, ...reads };
}

const NO_ITEMS: VaultItem[] = [];

export async function generateItem(token: string, request: RuneRequest): Promise<RuneItem> {
  const reply = await postJson(communityUrl('/api/items/generate'), request, bearer(token));
  return readReply(RuneItemSchema, 'the generated item', reply);
}

// These three answer nothing the launcher reads; an empty body is a success.
function itemAction(action: 'activate' | 'salvage' | 'delete-active') {
  return async (token: string, itemId: number): Promise<void> => {
    await postJson(communityUrl(`/api/items/${action}/${itemId}`), {}, bearer(token));
  };
}

export const activateItem = itemAction('activate');
export const salvageItem = itemAction('salvage');
export const deleteActiveItem = itemAction('delete-active');
