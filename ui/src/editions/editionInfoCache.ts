export interface EditionInfo {
  installedVersion: string | null;
  latestVersion: string | null;
  installPath: string | null;
  releaseDate: string | null;
}

const EMPTY: EditionInfo = { installedVersion: null, latestVersion: null, installPath: null, releaseDate: null };

// What the last view of an edition loaded, for the run of the front end, so a view shown again starts
// with it while it loads afresh.
const cache = new Map<string, EditionInfo>();

export const cachedEditionInfo = (profile: string): EditionInfo => ({ ...EMPTY, ...cache.get(profile) });

export function rememberEditionInfo(profile: string, info: EditionInfo): void {
  cache.set(profile, { ...info });
}

export function forgetEditionInfo(): void {
  cache.clear();
}
