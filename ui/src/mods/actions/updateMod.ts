import { disableMap, disableMod, swapModFolders } from '../../platform/commands';
import type { InstalledMod } from '../../platform/records';
import { showError } from '../../queue/showError';
import { installedMods } from '../installedModsStore';
import { loadOrderMoves, modKind, passesToolTest, withNewFiles } from '../modKinds';
import { deleteDownloadFolder, type ModInstallTask } from '../modInstallTask';
import { deploy, enabledNames } from './deploy';
import { addHistory, refusedAsDuplicate, type InstallContext } from './downloadedVersion';
import { modifiedFilesConfirmed } from './modifiedFiles';
import { withLoadOrderMoves } from './moveMod';
import { saveMods } from './saveMods';
import { showConflicts, shown } from './shown';

// The installed version stays staged and deployed until the new one is complete and in its place; a
// failure on the way puts the installed version back as it was. The old version is withdrawn as the kind
// it was and the new one deployed as the kind it is, since new files can change the mod's kind.
export async function finishUpdate(task: ModInstallTask, installed: InstalledMod, { channel }: InstallContext): Promise<void> {
  const { profile, extractedFiles: files } = task;
  if (await refusedAsDuplicate(task, installed)) return;
  // Cancelling keeps the installed version with the player's edits; the download goes.
  if (!(await modifiedFilesConfirmed(installed))) {
    await deleteDownloadFolder(task);
    return;
  }

  const { id } = installed;
  const before = installedMods().getMods(profile);
  const after = withNewFiles(before, id, files);
  const updated = after.find((mod) => mod.id === id)!;
  const wasTool = modKind(installed) === 'tool';
  const wasDeployed = installed.enabled && !wasTool;
  // A tool turned load-ordered is deployed as a fresh install would be; files without an archive, a
  // map's too, never are.
  const deploys = !passesToolTest(files) && (installed.enabled || wasTool);
  // A mod turned tool leaves the load order: the deployed mods after it take their new names.
  const moves = loadOrderMoves(before, after).filter(({ modId }) => modId !== id);
  const previousFiles = enabledNames(installed).length === installed.files.length ? null : enabledNames(installed);
  // When the installed version cannot go back into the game folder, the list says it is not there.
  const redeployPrevious = async () => {
    if (!wasDeployed) return;
    try {
      await deploy(profile, installed, previousFiles);
    } catch (error) {
      installedMods().setModEnabled(profile, id, false);
      console.error('Failed to deploy the installed version again:', error);
    }
  };

  try {
    if (wasDeployed) await (installed.isMap ? disableMap(profile, id) : disableMod(profile, id));
  } catch (error) {
    await deleteDownloadFolder(task);
    void showError(error);
    return;
  }
  try {
    await withLoadOrderMoves(profile, moves, () => swapModFolders(profile, id, task.stagingId));
  } catch (error) {
    await redeployPrevious();
    await deleteDownloadFolder(task);
    void showError(error);
    await shown(() => saveMods(profile));
    return;
  }

  let overwritten: string[] = [];
  let deployed = deploys;
  try {
    if (deploys) overwritten = await deploy(profile, updated);
  } catch (error) {
    void showError(error);
    deployed = false;
    if (await putPreviousVersionBack(task, id, redeployPrevious)) {
      await shown(() => saveMods(profile));
      return;
    }
  }

  installedMods().updateModVersion(profile, id, task.modVersion, task.modVersionId, files);
  installedMods().setModEnabled(profile, id, deployed);
  addHistory(task, channel, 'update', installed.installedVersion || null);
  // The previous version, now in the download's folder: the list refers to it no longer, saved or not.
  void deleteDownloadFolder(task);
  await shown(async () => {
    await saveMods(profile);
    await showConflicts(overwritten);
  });
}

// After the new version failed to deploy: the previous one goes back under the mod's name and into the
// game folder. False when it could not, and the new version stays staged, not deployed.
async function putPreviousVersionBack(
  task: ModInstallTask,
  modId: string,
  redeployPrevious: () => Promise<void>,
): Promise<boolean> {
  try {
    await swapModFolders(task.profile, modId, task.stagingId);
  } catch (error) {
    console.error('Failed to put the installed version back:', error);
    return false;
  }
  await deleteDownloadFolder(task);
  await redeployPrevious();
  return true;
}
