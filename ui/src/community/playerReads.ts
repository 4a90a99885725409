import type { QueryClient } from '@tanstack/react-query';
import type { SessionUser } from './session';

// The signed-in player's own records share one root of the cache, by account (a renewed token may carry
// another username), so that signing out takes them all away at once and a reply that arrives for a
// player no longer signed in lands nowhere.
export const playerReadKey = <const Parts extends readonly unknown[]>(accountId: string, ...resource: Parts) =>
  ['Player', accountId, ...resource] as const;

export function forgetPlayerReads(client: QueryClient): void {
  client.removeQueries({ queryKey: ['Player'] });
}

// These reads are the player's own: each is read once when asked and shows its failure at once, with
// no retries behind a spinner.
export const PLAYER_READ_OPTIONS = { retry: false } as const;

// The key parameters of a view shown while nobody is signed in, whose read is switched off.
export const NOBODY: SessionUser = { email: '', username: '', accountId: '' };
