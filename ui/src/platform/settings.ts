import { MISSING_BRIDGE_MESSAGE } from './bridge';

export interface ServiceSettings {
  readonly distributionUrl: string;
  readonly communityUrl: string;
}

// Injected with the bridge before any script runs, so it can be read synchronously.
export function serviceSettings(): ServiceSettings {
  const settings = window.__KORVASH__?.settings;
  if (!settings) throw new Error(MISSING_BRIDGE_MESSAGE);
  return settings;
}
