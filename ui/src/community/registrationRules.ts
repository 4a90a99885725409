import { isHttpError } from './http';

export const USERNAME_MAX_LENGTH = 25;

// Letters A-Z and a-z, digits, "-" and "_"; the empty text has no wrong character.
export function hasOnlyUsernameCharacters(username: string): boolean {
  return /^[A-Za-z0-9_-]*$/.test(username);
}

// Whether the service is asked about the name at all.
export function isCheckableUsername(username: string): boolean {
  return username !== '' && hasOnlyUsernameCharacters(username);
}

export interface UsernameStatus {
  text: string;
  tone: 'good' | 'bad' | 'neutral';
}

// The one status line under the username field; `taken` is unknown (null) until a check has answered.
export function usernameStatus(username: string, checking: boolean, taken: boolean | null): UsernameStatus | null {
  if (!hasOnlyUsernameCharacters(username)) return { text: 'Invalid characters', tone: 'bad' };
  if (checking) return { text: 'Checking...', tone: 'neutral' };
  if (taken === false) return { text: 'Username is available!', tone: 'good' };
  if (taken === true) return { text: 'Username is already taken', tone: 'bad' };
  return null;
}

// Why the username step cannot go on, or null; an unknown availability does not stop it.
export function usernameProblem(username: string, taken: boolean | null): string | null {
  if (username.length < 1 || username.length > USERNAME_MAX_LENGTH) return 'Username must be 1-25 characters.';
  if (!hasOnlyUsernameCharacters(username)) {
    return 'Username can only contain letters, numbers, hyphens, and underscores.';
  }
  if (taken === true) return 'This username is already taken.';
  return null;
}

export interface PasswordCheck {
  label: string;
  met: boolean;
}

export function passwordChecks(password: string): PasswordCheck[] {
  return [
    { label: 'At least 8 characters', met: [...password].length >= 8 },
    { label: 'One uppercase letter', met: /[A-Z]/.test(password) },
    { label: 'One number', met: /[0-9]/.test(password) },
    { label: 'One special character', met: /[^A-Za-z0-9]/.test(password) },
  ];
}

export function isAcceptablePassword(password: string): boolean {
  return passwordChecks(password).every((check) => check.met);
}

// Why the credentials cannot be sent, or null.
export function credentialsProblem(email: string, password: string, confirmation: string): string | null {
  if (email === '') return 'Please enter your email address.';
  if (!isAcceptablePassword(password)) return 'Password does not meet the requirements.';
  if (confirmation !== password) return 'Passwords do not match.';
  return null;
}

export function registrationFailure(error: unknown): string {
  return isHttpError(error) && error.status === 409
    ? 'Username or email is already taken.'
    : 'Registration failed. Please try again.';
}
