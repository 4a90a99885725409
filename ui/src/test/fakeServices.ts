import type { HttpRequest } from '../platform/http';
import { installFakeBridge, testSettings } from './fakeBridge';

export interface FakeReply {
  status?: number;
  // A text goes out as it stands, anything else as its JSON text.
  body?: unknown;
}

// A reply, or a function of the request; a function that throws makes the transfer fail before any status.
export type Route = FakeReply | ((request: SentRequest) => FakeReply | Promise<FakeReply>);

export interface SentRequest extends HttpRequest {
  // The address relative to the community root, and the body parsed as JSON when it parses.
  path: string;
  json: unknown;
}

function parsed(body: string | undefined): unknown {
  try {
    return body === undefined ? undefined : JSON.parse(body);
  } catch {
    return body;
  }
}

// Plays the framework's HTTP, secret-store and shell calls; routes are keyed "METHOD /path?query" under the
// community root. Unknown routes answer 404.
export function installFakeServices(routes: Record<string, Route> = {}, secrets = new Map<string, string>()) {
  const requests: SentRequest[] = [];
  const opened: string[] = [];
  const fake = installFakeBridge(async (command, args = {}) => {
    switch (command) {
      case 'framework:http|fetch': {
        const request = args as unknown as HttpRequest;
        const path = request.url.startsWith(testSettings.communityUrl)
          ? request.url.slice(testSettings.communityUrl.length)
          : request.url;
        const sent = { ...request, path, json: parsed(request.body) };
        requests.push(sent);
        const route = routes[`${request.method} ${path}`] ?? { status: 404, body: '' };
        const reply = typeof route === 'function' ? await route(sent) : route;
        const body = reply.body ?? '';
        const text = typeof body === 'string' ? body : JSON.stringify(body);
        return { status: reply.status ?? 200, headers: {}, body: text };
      }
      case 'framework:secrets|get':
        return secrets.get(args.key as string) ?? null;
      case 'framework:secrets|set':
        secrets.set(args.key as string, args.value as string);
        return null;
      case 'framework:secrets|delete':
        secrets.delete(args.key as string);
        return null;
      case 'framework:os|type':
        return 'Linux';
      case 'framework:shell|open':
        opened.push(args.path as string);
        return null;
      default:
        throw `Unexpected command ${command}`;
    }
  });
  return { ...fake, requests, secrets, opened, routes };
}

// An unsigned token with the given claims, as the service would issue it.
export function makeToken(claims: Record<string, unknown>): string {
  const part = (value: unknown) =>
    btoa(String.fromCharCode(...new TextEncoder().encode(JSON.stringify(value))))
      .replace(/\+/g, '-')
      .replace(/\//g, '_')
      .replace(/=+$/, '');
  return `${part({ alg: 'HS256', typ: 'JWT' })}.${part(claims)}.signature`;
}
