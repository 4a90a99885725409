import { decodeJwt } from './jwt';

export interface SessionUser {
  email: string;
  username: string;
  accountId: string;
}

// Refresh five minutes before the access token expires.
export const REFRESH_LEAD_MS = 5 * 60 * 1000;

const claimText = (value: unknown) => (typeof value === 'string' ? value : value == null ? '' : String(value));

// The signed-in user as the access token names them; throws when the token cannot be read.
export function userFromToken(token: string): SessionUser {
  const claims = decodeJwt(token);
  return {
    email: claimText(claims.email),
    username: claimText(claims.username),
    accountId: claimText(claims.accountId),
  };
}

// When the token expires, in ms since 1970; null when its claims cannot be read or carry no expiry.
export function tokenExpiry(token: string): number | null {
  try {
    const { exp } = decodeJwt(token);
    return typeof exp === 'number' && Number.isFinite(exp) ? exp * 1000 : null;
  } catch {
    return null;
  }
}

// How long to wait before refreshing (zero or less: at once); null schedules nothing.
export function refreshDelay(token: string, now: number): number | null {
  const expiry = tokenExpiry(token);
  return expiry === null ? null : expiry - REFRESH_LEAD_MS - now;
}
