import { enableMod, importModFiles, scanGameMods } from '../platform/commands';
import type { InstalledMod, ScannedModFile } from '../platform/records';
import { installedMods } from './installedModsStore';
import { saveAndDeploy } from './actions/deploy';
import { nextLoadOrder } from './modKinds';
import { ensureModList } from './modList';
import { showFileConflicts } from './modDialogs';

// The scanned files that no installed mod of the edition has already, by name or by content.
export function importCandidates(scanned: readonly ScannedModFile[], mods: readonly InstalledMod[]): ScannedModFile[] {
  const names = new Set<string>();
  const hashes = new Set<string>();
  for (const file of mods.flatMap((mod) => mod.files)) {
    names.add(file.filename.toLowerCase());
    if (file.hash) hashes.add(file.hash.toLowerCase());
  }
  return scanned.filter(({ filename, hash }) => !names.has(filename.toLowerCase()) && !hashes.has(hash.toLowerCase()));
}

const GROUP_NAME = /^Local Mod Group (\d+)$/;

// The player's name for the group, else the next "Local Mod Group {n}".
export function importGroupName(typed: string, mods: readonly InstalledMod[]): string {
  const name = typed.trim();
  if (name) return name;
  const highest = mods.reduce((top, mod) => Math.max(top, Number(GROUP_NAME.exec(mod.name)?.[1] ?? 0)), 0);
  return `Local Mod Group ${highest + 1}`;
}

export async function scanForImport(profile: string): Promise<ScannedModFile[]> {
  await ensureModList(profile);
  return importCandidates(await scanGameMods(profile), installedMods().getMods(profile));
}

// Moves the ticked files into a new mod of their own and deploys it again, as it was before. Fails
// without adding a mod when the files could not be moved; a failure after that leaves the mod listed,
// enabled only when the core deployed it.
export async function importFromGameFolder(profile: string, filenames: string[], groupName: string): Promise<void> {
  await ensureModList(profile);
  const now = new Date();
  const id = `custom-${now.getTime()}`;
  const files = await importModFiles(profile, id, filenames);
  const mods = installedMods().getMods(profile);
  const mod: InstalledMod = {
    id,
    apiModId: null,
    name: importGroupName(groupName, mods),
    author: 'Custom',
    installedVersion: '1.0',
    installedVersionId: null,
    enabled: true,
    loadOrder: nextLoadOrder(mods),
    files,
    isCustom: true,
    isMap: false,
    installedAt: now.toISOString(),
  };
  installedMods().addMod(profile, mod);
  const overwritten = await saveAndDeploy(profile, mod, () => enableMod(profile, id, mod.loadOrder, null));
  if (overwritten.length > 0) await showFileConflicts(overwritten);
}
