import { serviceSettings } from '../platform/settings';
import { postJson, postJsonText } from './http';

// Every address of the service hangs off its root, a setting of the build that the page receives at load.
export function communityUrl(path: string): string {
  return serviceSettings().communityUrl + path;
}

export function requestRegistration(username: string, email: string, password: string, referralCode?: string) {
  const body = referralCode ? { username, email, password, referralCode } : { username, email, password };
  return postJsonText(communityUrl('/api/authentication/register'), body);
}

export async function requestUsernameExists(username: string): Promise<boolean> {
  // Anything but a plain true, a reply of another shape included, counts as free.
  const reply = await postJson(communityUrl('/api/authentication/check-exists'), { username });
  return typeof reply === 'object' && reply !== null && 'usernameExists' in reply && reply.usernameExists === true;
}

export function requestVerificationEmail(email: string) {
  return postJsonText(communityUrl('/api/authentication/resend-verification'), { email });
}

export function forgotPasswordUrl(): string {
  return communityUrl('/forgot-password');
}
