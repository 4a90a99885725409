import * as v from 'valibot';
import { communityUrl } from './endpoints';
import { postJson } from './http';
import { readReply } from './replySchema';

export const SessionTokensSchema = v.object({ token: v.string(), refreshToken: v.string() });
export type SessionTokens = v.InferOutput<typeof SessionTokensSchema>;

export async function requestLogin(email: string, password: string): Promise<SessionTokens> {
  const reply = await postJson(communityUrl('/api/authentication/login'), { email, password });
  return readReply(SessionTokensSchema, 'the sign-in reply', reply);
}

export async function requestTokenRefresh(refreshToken: string): Promise<SessionTokens> {
  const reply = await postJson(communityUrl('/api/authentication/refresh-token'), { refreshToken });
  return readReply(SessionTokensSchema, 'the refresh reply', reply);
}
