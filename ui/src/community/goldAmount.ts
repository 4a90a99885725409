import { queryOptions, skipToken, useQuery } from '@tanstack/react-query';
import * as v from 'valibot';
import { communityUrl } from './endpoints';
import { getJsonAuth } from './http';
import { PLAYER_READ_OPTIONS, playerReadKey } from './playerReads';
import { readReply } from './replySchema';

export const GoldAmountSchema = v.number();

export const goldKey = (accountId: string) => playerReadKey(accountId, 'Gold');

export async function readGoldAmount(token: string): Promise<number> {
  return readReply(GoldAmountSchema, 'the gold amount', await getJsonAuth(communityUrl('/api/items/gold'), token));
}

export const goldQuery = (accountId: string, token: string) =>
  queryOptions({ queryKey: goldKey(accountId), queryFn: () => readGoldAmount(token), ...PLAYER_READ_OPTIONS });

// The signed-in player's gold as last read, or null before the first read. The views only watch it: it
// is read at sign-in, at start and after the account's changes (the auth store's `fetchGold`), and a
// failed read keeps the amount read before.
export function useGold(accountId: string | undefined): number | null {
  const { data } = useQuery<number>({ queryKey: goldKey(accountId ?? ''), queryFn: skipToken });
  return accountId === undefined ? null : (data ?? null);
}
