import { useEffect, useState } from 'react';
import { loadModManifest } from '../platform/commands';
import { installedMods, useInstalledMods } from './installedModsStore';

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

// For the views that show an edition's mods. False while a missing list is being rebuilt: until then
// no mod can be told to be missing. A list that could not be rebuilt stays empty.
export function useEnsuredModList(profile: string): boolean {
  const listed = useInstalledMods((state) => state.hasModList(profile));
  const [settled, setSettled] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    ensureModList(profile)
      .catch((error: unknown) => console.error('Failed to load the mod list:', error))
      .finally(() => current && setSettled(profile));
    return () => {
      current = false;
    };
  }, [profile]);
  return listed || settled === profile;
}
