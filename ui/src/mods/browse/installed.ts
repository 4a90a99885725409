import type { InstalledMod } from '../../platform/records';

// The installed mods of an edition, as the installed-mods store holds them.
const NONE: readonly InstalledMod[] = [];
export function useInstalledMods(_profile: string): readonly InstalledMod[] {
  return NONE;
}

export const passesToolTest = (files: readonly { type: string }[]) =>
  files.length > 0 && files.every((file) => file.type !== 'k7z');

export type Enabling = 'Enabled' | 'Partial' | 'Disabled';
export function enablingOf(files: readonly { enabled: boolean }[]): Enabling {
  const enabled = files.filter((file) => file.enabled).length;
  return enabled === 0 ? 'Disabled' : enabled === files.length ? 'Enabled' : 'Partial';
}

export const useInstalledByApiId = (profile: string, catalogueId: number) =>
  useInstalledMods(profile).find((mod) => mod.apiModId === catalogueId);
export const useInstalledById = (profile: string, modId: string) =>
  useInstalledMods(profile).find((mod) => mod.id === modId);

// Maps and tools keep load order 0 and are no part of the load order.
export const isLoadOrdered = (mod: InstalledMod) => !mod.isMap && !passesToolTest(mod.files);
