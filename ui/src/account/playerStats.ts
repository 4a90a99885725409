import { queryOptions, useQuery } from '@tanstack/react-query';
import { useEffect, useRef } from 'react';
import * as v from 'valibot';
import { communityUrl } from '../community/endpoints';
import { getJson } from '../community/http';
import { NOBODY, PLAYER_READ_OPTIONS, playerReadKey } from '../community/playerReads';
import { readReply } from '../community/replySchema';
import type { SessionUser } from '../community/session';

// Each figure may be missing or null; one of another type counts as unknown too.
const figure = v.fallback(v.nullish(v.number()), null);

export const PlayerStatsSchema = v.object({ exp: figure, achievementPoints: figure });
export type PlayerStats = v.InferOutput<typeof PlayerStatsSchema>;

export const playerStatsKey = (user: SessionUser) => playerReadKey(user.accountId, 'Stats', user.username);

export async function readPlayerStats(username: string): Promise<PlayerStats> {
  const reply = await getJson(communityUrl(`/api/stats/${encodeURIComponent(username)}`));
  return readReply(PlayerStatsSchema, 'the player statistics', reply);
}

export const playerStatsQuery = (user: SessionUser) =>
  queryOptions({ queryKey: playerStatsKey(user), queryFn: () => readPlayerStats(user.username), ...PLAYER_READ_OPTIONS });

// The signed-in player's statistics, read when the player is first shown and again whenever the user
// record is renewed (each token refresh renews it); unknown (null) while signed out and after a failed read.
export function usePlayerStats(user: SessionUser | null): PlayerStats | null {
  const { data, isError, refetch } = useQuery({ ...playerStatsQuery(user ?? NOBODY), enabled: user !== null });
  const shownFor = useRef(user);
  useEffect(() => {
    const before = shownFor.current;
    shownFor.current = user;
    // Another player is another key, read as the key changes; the same player renewed is read again here.
    if (user && before && before !== user && before.username === user.username) void refetch();
  }, [user, refetch]);
  return user === null || isError ? null : (data ?? null);
}
