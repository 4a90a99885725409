// The object the launcher's web view injects into the page before any script runs.
interface KorvashBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  // The remote services this build talks to: origins with an optional path, no trailing "/".
  readonly settings: { readonly distributionUrl: string; readonly communityUrl: string };
}

interface Window {
  // Missing when the page is opened outside the launcher, e.g. in a plain browser.
  __KORVASH__?: KorvashBridge;
}
