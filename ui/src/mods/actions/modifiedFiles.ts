import type { InstalledMod } from '../../platform/records';
import { confirmModifiedFilesRemoval } from '../modDialogs';

// Answers whether the player still wants to replace or remove a mod whose text files they edited: their
// edits live only in the installed version's files.
export async function modifiedFilesConfirmed(mod: InstalledMod): Promise<boolean> {
  const modified = mod.files.filter((file) => file.type === 'xml' && file.modified).map((file) => file.filename);
  return modified.length === 0 || confirmModifiedFilesRemoval(mod.name, modified);
}
