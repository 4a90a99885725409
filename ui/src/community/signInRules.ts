import { isHttpError } from './http';

export type LoginFailure =
  | { kind: 'message'; text: string }
  | { kind: 'banned'; reason: string; until: string | null }
  | { kind: 'unverified' };

interface LoginRefusal {
  code?: unknown;
  banReason?: unknown;
  bannedUntil?: unknown;
}

const message = (text: string): LoginFailure => ({ kind: 'message', text });

// A date-time of the service as the player's local date; a text that is no date is shown as it came.
export function localDate(dateTime: string): string {
  const date = new Date(dateTime);
  return Number.isNaN(date.getTime()) ? dateTime : date.toLocaleDateString();
}

// What the sign-in dialog shows for a failed login.
export function loginFailure(error: unknown): LoginFailure {
  if (isHttpError(error) && error.status === 401) return message('Invalid email or password.');
  if (isHttpError(error) && error.status === 400 && typeof error.data === 'object' && error.data !== null) {
    const { code, banReason, bannedUntil } = error.data as LoginRefusal;
    if (code === 'ACCOUNT_BANNED') {
      return {
        kind: 'banned',
        reason: banReason == null ? '' : String(banReason),
        until: typeof bannedUntil === 'string' && bannedUntil !== '' ? localDate(bannedUntil) : null,
      };
    }
    if (code === 'EMAIL_NOT_VERIFIED') return { kind: 'unverified' };
  }
  return message('Something went wrong. Please try again.');
}
