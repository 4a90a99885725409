export const MISSING_BRIDGE_MESSAGE =
  'The Korvash Launcher bridge is not available: this page works only inside the launcher window.';

function requireBridge(): KorvashBridge {
  const bridge = window.__KORVASH__;
  if (!bridge) throw new Error(MISSING_BRIDGE_MESSAGE);
  return bridge;
}

// Rejections pass through untouched: core errors are plain strings the callers compare and show.
export async function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return (await requireBridge().invoke(command, args)) as T;
}

export async function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<() => void> {
  return requireBridge().listen(event, handler as (payload: unknown) => void);
}
