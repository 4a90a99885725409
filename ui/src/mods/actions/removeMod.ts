import { deleteModFiles, disableMod, enableMod, reorderMod, restoreModFilenames, uninstallMap, uninstallMod } from '../../platform/commands';
import type { InstalledMod } from '../../platform/records';
import { installedMods } from '../installedModsStore';
import { askRemoveMod } from '../modDialogs';
import { loadOrderMoves, modKind } from '../modKinds';
import { disabledNames } from './deploy';
import { modifiedFilesConfirmed } from './modifiedFiles';
import { saveMods } from './saveMods';
import { shown } from './shown';

// Takes the mod out of the list and gives the deployed mods after it their new load-order names.
async function unregister(profile: string, mod: InstalledMod): Promise<void> {
  const before = installedMods().getMods(profile);
  installedMods().removeMod(profile, mod.id);
  for (const move of loadOrderMoves(before, installedMods().getMods(profile))) {
    await reorderMod(profile, move.modId, move.oldLoadOrder, move.newLoadOrder);
  }
  await saveMods(profile);
}

// An imported mod's files were the player's own: "remove-only" leaves every one of them in the game
// folder under its own name, also those that only its staging folder holds while they are disabled.
// Answers false when the player cancelled.
async function removeImported(profile: string, mod: InstalledMod): Promise<boolean> {
  const answer = await askRemoveMod(mod.name, mod.files.length);
  if (!answer) return false;
  if (answer === 'delete-files') {
    await disableMod(profile, mod.id);
  } else {
    const missing = disabledNames(mod);
    if (missing.length > 0) await enableMod(profile, mod.id, mod.loadOrder, missing);
    try {
      await restoreModFilenames(profile, mod.id, mod.loadOrder);
    } catch (error) {
      if (missing.length > 0) {
        installedMods().setModEnabled(profile, mod.id, true);
        await saveMods(profile);
      }
      throw error;
    }
  }
  await deleteModFiles(profile, mod.id);
  await unregister(profile, mod);
  return true;
}

async function removeCatalogue(profile: string, mod: InstalledMod): Promise<void> {
  const kind = modKind(mod);
  if (kind === 'map') await uninstallMap(profile, mod.id);
  else if (kind === 'tool') await deleteModFiles(profile, mod.id);
  else await uninstallMod(profile, mod.id);
  await unregister(profile, mod);
}

// The "Remove" buttons of the browse views and of the Installed view's mod and tool lists.
export function removeInstalledMod(profile: string, mod: InstalledMod): Promise<void> {
  return shown(async () => {
    if (!(await modifiedFilesConfirmed(mod))) return;
    if (mod.isCustom) await removeImported(profile, mod);
    else await removeCatalogue(profile, mod);
  });
}

// The mod detail page removes catalogue mods only.
export function removeCatalogueMod(profile: string, mod: InstalledMod): Promise<void> {
  return shown(async () => {
    if (await modifiedFilesConfirmed(mod)) await removeCatalogue(profile, mod);
  });
}

// The Installed view's map list: no question asked.
export function removeMap(profile: string, map: InstalledMod): Promise<void> {
  return shown(async () => {
    await uninstallMap(profile, map.id);
    installedMods().removeMod(profile, map.id);
    await saveMods(profile);
  });
}

// The imported-mod page; answers whether the mod was removed, a failure is only logged.
export async function removeImportedModFromPage(profile: string, mod: InstalledMod): Promise<boolean> {
  try {
    return await removeImported(profile, mod);
  } catch (error) {
    console.error('Failed to delete custom mod:', error);
    return false;
  }
}
