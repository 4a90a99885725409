// What the install and the update of a downloaded mod version share.
import type { ChannelKey } from '../../editions/channels';
import { deleteModFiles } from '../../platform/commands';
import type { InstalledMod, InstalledModFile } from '../../platform/records';
import { useDownloadHistory } from '../../queue/downloadHistoryStore';
import { installedMods } from '../installedModsStore';
import { showDuplicateNotice } from '../modDialogs';
import type { ModInstallTask } from '../modInstallTask';
import { shown } from './shown';

// An installed mod, other than `ignored`, that already has one of the files.
export function duplicateOf(
  mods: readonly InstalledMod[],
  files: readonly InstalledModFile[],
  ignored?: InstalledMod,
): InstalledMod | undefined {
  const hashes = new Set(files.map(({ hash }) => hash.toLowerCase()).filter(Boolean));
  if (hashes.size === 0) return undefined;
  return mods.find((mod) => mod !== ignored && mod.files.some(({ hash }) => hashes.has(hash.toLowerCase())));
}

export interface InstallContext {
  channel: ChannelKey;
  isMap: boolean;
  // Ends the pending mark or the installing flag.
  settle: () => void;
}

// True when the new files were refused as copies of another mod's; the download is then deleted.
export async function refusedAsDuplicate(task: ModInstallTask, ignored?: InstalledMod): Promise<boolean> {
  const duplicate = duplicateOf(installedMods().getMods(task.profile), task.extractedFiles, ignored);
  if (!duplicate) return false;
  void showDuplicateNotice(task.modName, duplicate.name);
  await shown(() => deleteModFiles(task.profile, task.stagingId));
  return true;
}

export function addHistory(task: ModInstallTask, channel: ChannelKey, type: 'install' | 'update', previousVersion: string | null) {
  useDownloadHistory.getState().addEntry({
    game: 'Korvash',
    channel,
    type,
    version: task.modVersion,
    previousVersion,
    modName: task.modName,
  });
}
