import { disableMap, disableMod, disableModFile, enableMap, enableMod, enableModFile } from '../../platform/commands';
import type { InstalledMod, InstalledModFile } from '../../platform/records';
import { installedMods } from '../installedModsStore';
import { disabledNames } from './deploy';
import { saveMods } from './saveMods';
import { showConflicts, shown } from './shown';

// Enables when not every file is enabled, else disables.
export function toggleModEnabled(profile: string, mod: InstalledMod): Promise<void> {
  return shown(async () => {
    const enable = !mod.files.every((file) => file.enabled);
    if (mod.isMap) {
      await (enable ? enableMap(profile, mod.id) : disableMap(profile, mod.id));
    } else if (enable) {
      const missing = disabledNames(mod);
      await showConflicts(await enableMod(profile, mod.id, mod.loadOrder, missing.length > 0 ? missing : null));
    } else {
      await disableMod(profile, mod.id);
    }
    installedMods().setModEnabled(profile, mod.id, enable);
    await saveMods(profile);
  });
}

// The map list goes by the map's own flag.
export function toggleMapEnabled(profile: string, map: InstalledMod): Promise<void> {
  return shown(async () => {
    await (map.enabled ? disableMap(profile, map.id) : enableMap(profile, map.id));
    installedMods().setModEnabled(profile, map.id, !map.enabled);
    await saveMods(profile);
  });
}

// The imported-mod page goes by the mod's own flag and only logs a failure.
export async function toggleImportedMod(profile: string, mod: InstalledMod): Promise<void> {
  try {
    if (mod.enabled) await disableMod(profile, mod.id);
    else await showConflicts(await enableMod(profile, mod.id, mod.loadOrder, null));
    installedMods().setModEnabled(profile, mod.id, !mod.enabled);
    await saveMods(profile);
  } catch (error) {
    console.error('Failed to toggle mod:', error);
  }
}

// One file: whatever it overwrote is not worth a notice here.
export function toggleModFile(profile: string, mod: InstalledMod, file: InstalledModFile): Promise<void> {
  return shown(async () => {
    if (file.enabled) await disableModFile(profile, mod.id, file.filename);
    else await enableModFile(profile, mod.id, file.filename, mod.loadOrder);
    installedMods().setFileEnabled(profile, mod.id, file.filename, !file.enabled);
    await saveMods(profile);
  });
}
