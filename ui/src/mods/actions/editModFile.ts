import { readModFileContent, writeModFileContent } from '../../platform/commands';
import type { InstalledMod, InstalledModFile } from '../../platform/records';
import { installedMods } from '../installedModsStore';
import { editFileText } from '../modDialogs';
import { saveMods } from './saveMods';
import { shown } from './shown';

export function editModFile(profile: string, mod: InstalledMod, file: InstalledModFile): Promise<void> {
  return shown(async () => {
    const text = await readModFileContent(profile, mod.id, file.filename);
    const edited = await editFileText(file.filename, text);
    if (edited === undefined) return;
    const hash = await writeModFileContent(profile, mod.id, file.filename, edited, mod.loadOrder, file.enabled);
    // The core writes the text as UTF-8: that is the file's new size.
    installedMods().setFileHash(profile, mod.id, file.filename, hash, new TextEncoder().encode(edited).length);
    await saveMods(profile);
  });
}
