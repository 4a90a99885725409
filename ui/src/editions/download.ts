import { osType } from '../platform/app';
import { exists, saveInstalledVersion } from '../platform/commands';
import { APP_NAME } from '../platform/records';
import { installTask, patchTask, type PatchTask } from './gameTasks';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { enqueueTask } from '../queue/runner';
import { showError } from '../queue/showError';
import { showToast } from '../queue/showToast';
import { installerUrl, manifestUrl } from './channels';
import type { EditionController } from './editionController';
import { GameStatus } from './gameStatus';
import { readStatus, setStatus } from './statusStore';
import { ensureInstallFolder } from './InstallFolderDialog';
import { failAction } from './play';

// After a failed or cancelled install the disk says what the edition is.
async function statusFromDisk(controller: EditionController): Promise<void> {
  const found = await exists(APP_NAME, controller.entry.tag_name).catch(() => false);
  setStatus(controller.key, found ? GameStatus.UPDATE_AVAILABLE : GameStatus.NEW_UPDATE);
}

// The player's text for a patch that left files at their old version. The patch skips a file only when
// the server does not offer it or sends something other than the manifest's file; a file it cannot
// write fails the whole patch with the core's own text instead.
export const notUpdatedText = (count: number) =>
  `${count} file(s) could not be updated, so the update is not complete: the server did not offer them, or what it sent did not match the game's file list. Try updating again later.`;

interface Download {
  update: boolean;
  latest: string | null;
  previousVersion: string | null;
}

// A finished task reached the latest version only when it replaced every file and the version is
// recorded; otherwise the edition stays installed but out of date, and the player is told why.
async function finishDownload(controller: EditionController, download: Download, skipped: readonly string[]) {
  const { key, entry, facts } = controller;
  const { update, latest, previousVersion } = download;
  const unfinished = (error: unknown) => {
    setStatus(key, GameStatus.UPDATE_AVAILABLE);
    void showError(error);
  };
  if (skipped.length > 0) {
    console.warn('Update completed with skipped files:', skipped);
    unfinished(notUpdatedText(skipped.length));
    return;
  }
  if (latest) {
    try {
      await saveInstalledVersion(APP_NAME, entry.tag_name, latest);
    } catch (error) {
      console.error('Failed to save installed version:', error);
      unfinished(error);
      return;
    }
  }
  useDownloadHistory.getState().addEntry({
    game: 'Korvash',
    channel: entry.name,
    type: update ? 'update' : 'install',
    version: latest,
    previousVersion: update ? previousVersion : null,
  });
  void showToast(update ? 'Update Complete' : 'Install Complete', `Korvash — ${entry.name} ${latest ?? ''}`);
  setStatus(key, GameStatus.AVAILABLE);
  facts.setState({ installedVersion: latest });
}

// Installs a missing edition or patches an installed one to the latest version, through the queue.
export async function download(controller: EditionController): Promise<void> {
  const { key, entry, facts } = controller;
  const profile = entry.tag_name;
  const status = readStatus(key);
  if (status === GameStatus.DOWNLOADING || status === GameStatus.UPDATING || status === GameStatus.REPAIRING) return;
  const latest = facts.getState().latestVersion;
  try {
    if (!(await ensureInstallFolder())) return;
  } catch (error) {
    failAction(controller, error);
    return;
  }
  setStatus(key, GameStatus.DOWNLOADING);
  try {
    const os = await osType();
    const installer = installerUrl(entry, os);
    const manifest = manifestUrl(entry, os);
    const update = await exists(APP_NAME, profile);
    const started: Download = { update, latest, previousVersion: facts.getState().installedVersion };
    const failed = () => void statusFromDisk(controller);
    if (update && manifest) {
      setStatus(key, GameStatus.UPDATING);
      const task: PatchTask = patchTask(entry.channel, profile, manifest, {
        onFinish: () => void finishDownload(controller, started, task.skippedFiles),
        onError: failed,
        onCancel: failed,
      });
      enqueueTask(task);
    } else {
      const onFinish = () => void finishDownload(controller, started, []);
      enqueueTask(installTask(entry.channel, profile, installer, null, { onFinish, onError: failed, onCancel: failed }));
    }
  } catch (error) {
    failAction(controller, error);
  }
}
