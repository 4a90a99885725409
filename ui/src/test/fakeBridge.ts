import { vi } from 'vitest';

type Handler = (payload: unknown) => void;
export type Reply = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

export const testSettings = { distributionUrl: 'http://127.0.0.1:1', communityUrl: 'http://127.0.0.1:2' };

// Plays the web view's bridge: replies come from `reply`, events are raised with `emit`.
export function installFakeBridge(reply: Reply, settings = testSettings) {
  const handlers = new Map<string, Set<Handler>>();
  const bridge = {
    invoke: vi.fn(reply),
    listen: vi.fn(async (event: string, handler: Handler) => {
      const set = handlers.get(event) ?? new Set<Handler>();
      handlers.set(event, set);
      set.add(handler);
      return () => void set.delete(handler);
    }),
    settings,
  };
  window.__KORVASH__ = bridge;
  const emit = (event: string, payload: unknown) => handlers.get(event)?.forEach((handler) => handler(payload));
  return { bridge, emit };
}

export function removeFakeBridge() {
  delete window.__KORVASH__;
}
