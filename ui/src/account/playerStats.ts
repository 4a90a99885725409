import * as v from 'valibot';
import { communityUrl } from '../community/endpoints';
import { getJson } from '../community/http';
import { readReply } from '../community/replySchema';

// Each figure may be missing or null; one of another type counts as unknown too.
const figure = v.fallback(v.nullish(v.number()), null);

export const PlayerStatsSchema = v.object({ exp: figure, achievementPoints: figure });
export type PlayerStats = v.InferOutput<typeof PlayerStatsSchema>;

export async function readPlayerStats(username: string): Promise<PlayerStats> {
  const reply = await getJson(communityUrl(`/api/stats/${encodeURIComponent(username)}`));
  return readReply(PlayerStatsSchema, 'the player statistics', reply);
}
