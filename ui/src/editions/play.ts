import { osType } from '../platform/app';
import { isCancelled } from '../platform/cancelled';
import { launch, stopGame, verifyFiles } from '../platform/commands';
import { APP_NAME } from '../platform/records';
import { patchTask, type PatchTask } from './gameTasks';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { enqueueTask } from '../queue/runner';
import { showError } from '../queue/showError';
import { manifestUrl } from './channels';
import type { EditionController } from './editionController';
import { GameStatus } from './gameStatus';
import { setStatus } from './statusStore';

// The failure of an action outside its task: the edition shows the error until it is derived again.
export function failAction(controller: EditionController, error: unknown): void {
  setStatus(controller.key, GameStatus.ERROR);
  void showError(error);
  console.error(error);
}

// Queues a repair and waits for its turn and its end; a cancel comes back as the core's "CANCELLED".
export function runRepair(controller: EditionController, manifest: string): Promise<PatchTask> {
  const { channel, tag_name: profile, name } = controller.entry;
  return new Promise((resolve, reject) => {
    const task = patchTask(channel, profile, manifest, {
      onFinish: () => {
        const { installedVersion } = controller.facts.getState();
        useDownloadHistory.getState().addEntry({
          game: 'Korvash',
          channel: name,
          type: 'repair',
          version: installedVersion,
          previousVersion: null,
          repairedFiles: task.repairedFiles,
        });
        if (task.skippedFiles.length > 0) console.warn('Repair completed with skipped files:', task.skippedFiles);
        controller.facts.setState({ verifyWarning: task.skippedFiles.length > 0 });
        resolve(task);
      },
      onError: reject,
      onCancel: () => reject('CANCELLED'),
    });
    enqueueTask(task);
  });
}

// Checks the game's files, repairs them through the queue when needed, and starts the game. A failed
// check does not stop the start.
export async function play(controller: EditionController): Promise<void> {
  const { key, entry } = controller;
  try {
    setStatus(key, GameStatus.LOADING);
    const manifest = manifestUrl(entry, await osType());
    let needsRepair = false;
    if (manifest) {
      needsRepair = await verifyFiles(APP_NAME, entry.tag_name, manifest).catch((error: unknown) => {
        console.warn('File verification failed, launching anyway:', error);
        return false;
      });
    }
    if (manifest && needsRepair) {
      setStatus(key, GameStatus.REPAIRING);
      await runRepair(controller, manifest);
      setStatus(key, GameStatus.LOADING);
    }
    await launch(APP_NAME, entry.tag_name);
    setStatus(key, GameStatus.PLAYING);
  } catch (error) {
    if (isCancelled(error)) setStatus(key, GameStatus.AVAILABLE);
    else failAction(controller, error);
  }
}

// The game's exit event makes the edition playable again.
export async function stop(controller: EditionController): Promise<void> {
  try {
    await stopGame(controller.entry.tag_name);
  } catch (error) {
    await showError(error);
  }
}
