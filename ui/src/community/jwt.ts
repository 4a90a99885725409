import { base64ToBytes } from '../platform/base64';

// The claims the launcher reads; the service checks every token itself, so these serve display and timing only.
export interface JwtClaims {
  email?: unknown;
  username?: unknown;
  accountId?: unknown;
  // Expiry, seconds since 1970.
  exp?: unknown;
  [claim: string]: unknown;
}

function base64UrlToBytes(text: string): Uint8Array {
  const base64 = text.replace(/-/g, '+').replace(/_/g, '/');
  return base64ToBytes(base64.padEnd(base64.length + ((4 - (base64.length % 4)) % 4), '='));
}

export function decodeJwt(token: string): JwtClaims {
  const parts = token.split('.');
  if (parts.length !== 3) throw new Error('Invalid JWT');
  // The claims are UTF-8: names outside ASCII come out right only through a real decoder.
  const json = new TextDecoder('utf-8', { fatal: true }).decode(base64UrlToBytes(parts[1]!));
  const claims: unknown = JSON.parse(json);
  if (typeof claims !== 'object' || claims === null || Array.isArray(claims)) throw new Error('Invalid JWT');
  return claims as JwtClaims;
}
