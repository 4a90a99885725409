// The object the launcher's web view injects into the page before any script runs.
interface KorvashBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

interface Window {
  // Missing when the page is opened outside the launcher, e.g. in a plain browser.
  __KORVASH__?: KorvashBridge;
}
