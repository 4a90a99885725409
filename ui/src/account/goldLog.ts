import * as v from 'valibot';
import { communityUrl } from '../community/endpoints';
import { getJson } from '../community/http';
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
