import * as v from 'valibot';
import { communityUrl } from '../community/endpoints';
import { getJsonAuth, postJson } from '../community/http';
import { integer, listOf, readReply } from '../community/replySchema';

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

function itemList(list: 'active' | 'stored') {
  return async (token: string): Promise<RuneItem[]> =>
    readReply(RuneItemsSchema, `the ${list} items`, await getJsonAuth(communityUrl(`/api/items/${list}`), token));
}

export const readActiveItems = itemList('active');
export const readStoredItems = itemList('stored');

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
