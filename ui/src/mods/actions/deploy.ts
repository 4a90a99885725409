import { enableMap, enableMod } from '../../platform/commands';
import type { InstalledMod } from '../../platform/records';
import { installedMods } from '../installedModsStore';
import { saveMods } from './saveMods';

export const enabledNames = (mod: InstalledMod) => mod.files.filter((file) => file.enabled).map((file) => file.filename);
export const disabledNames = (mod: InstalledMod) => mod.files.filter((file) => !file.enabled).map((file) => file.filename);

// Deploys a whole mod or map as its kind wants; answers the game files it overwrote.
export async function deploy(profile: string, mod: Pick<InstalledMod, 'id' | 'isMap' | 'loadOrder'>, filenames: string[] | null = null) {
  if (!mod.isMap) return enableMod(profile, mod.id, mod.loadOrder, filenames);
  await enableMap(profile, mod.id);
  return [];
}

// Saves the list with a new mod in it, then deploys the mod. When either fails the mod is not in the game
// folder, and the list says so.
export async function saveAndDeploy(profile: string, mod: InstalledMod, deployMod: () => Promise<string[]>): Promise<string[]> {
  try {
    await saveMods(profile);
    return await deployMod();
  } catch (error) {
    if (mod.enabled) {
      installedMods().setModEnabled(profile, mod.id, false);
      await saveMods(profile).catch((failure: unknown) => console.error('Failed to save mods:', failure));
    }
    throw error;
  }
}
