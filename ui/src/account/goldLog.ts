import { keepPreviousData, queryOptions, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import * as v from 'valibot';
import { communityUrl } from '../community/endpoints';
import { getJson } from '../community/http';
import { NOBODY, PLAYER_READ_OPTIONS, playerReadKey } from '../community/playerReads';
import type { SessionUser } from '../community/session';
import { integer, listOf, readableDate, readReply } from '../community/replySchema';

const GoldTransactionSchema = v.object({
  id: integer,
  totalAmount: v.number(),
  boostAmount: v.number(),
  sourceType: v.number(),
  sourceName: v.nullable(v.string()),
  eventName: v.nullable(v.string()),
  createdAt: readableDate,
});
export type GoldTransaction = v.InferOutput<typeof GoldTransactionSchema>;

const GoldLogSchema = v.object({
  transactions: listOf(GoldTransactionSchema, 'the gold history'),
  totalCount: v.number(),
  page: v.number(),
});
export type GoldLog = v.InferOutput<typeof GoldLogSchema>;

export const PlayerProfileSchema = v.object({ goldLog: GoldLogSchema });

export async function readGoldLog(username: string, page: number, pageSize: number): Promise<GoldLog> {
  const path = `/api/players/${encodeURIComponent(username)}/profile?goldLogPage=${page}&goldLogPageSize=${pageSize}`;
  return readReply(PlayerProfileSchema, 'the gold history', await getJson(communityUrl(path))).goldLog;
}

export const GOLD_HISTORY_PAGE_SIZE = 15;

const goldHistoryRoot = (user: SessionUser) => playerReadKey(user.accountId, 'GoldHistory', user.username);

export const goldHistoryKey = (user: SessionUser, page: number) => [...goldHistoryRoot(user), page] as const;

export const goldHistoryQuery = (user: SessionUser, page: number) =>
  queryOptions({
    queryKey: goldHistoryKey(user, page),
    queryFn: () => readGoldLog(user.username, page, GOLD_HISTORY_PAGE_SIZE),
    ...PLAYER_READ_OPTIONS,
  });

// One page of the player's gold history. A page read before shows at once and is read again; one not
// read yet keeps the page shown before until it arrives. The pages read live as long as the view that
// shows them: the next opening starts afresh.
export function useGoldHistoryPage(user: SessionUser | null, page: number) {
  const client = useQueryClient();
  const shownFor = user ?? NOBODY;
  const { accountId, username } = shownFor;
  useEffect(() => {
    const root = goldHistoryRoot({ ...NOBODY, accountId, username });
    return () => client.removeQueries({ queryKey: root });
  }, [client, accountId, username]);
  return useQuery({
    ...goldHistoryQuery(shownFor, page),
    enabled: user !== null,
    placeholderData: keepPreviousData,
  });
}
