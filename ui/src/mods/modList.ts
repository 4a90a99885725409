import { useEffect } from 'react';
import { loadModManifest } from '../platform/commands';
import { installedMods } from './installedModsStore';

const rebuilding = new Map<string, Promise<void>>();

// An edition that has no list here (the web view's storage was cleared, say) takes the list of its
// mods.json once, before anything can save an empty list over it. Fails when the manifest cannot be
// read, so that no caller saves in its place.
export function ensureModList(profile: string): Promise<void> {
  if (installedMods().hasModList(profile)) return Promise.resolve();
  let pending = rebuilding.get(profile);
  if (!pending) {
    pending = loadModManifest(profile)
      .then((manifest) => {
        if (!installedMods().hasModList(profile)) installedMods().adoptManifest(profile, manifest);
      })
      .finally(() => rebuilding.delete(profile));
    rebuilding.set(profile, pending);
  }
  return pending;
}

// For the views that show an edition's mods.
export function useEnsuredModList(profile: string): void {
  useEffect(() => {
    ensureModList(profile).catch((error: unknown) => console.error('Failed to load the mod list:', error));
  }, [profile]);
}
