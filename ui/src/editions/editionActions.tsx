import { ButtonColor } from '../components/Button';
import { confirmAction } from '../dialogs/confirm';
import { osType } from '../platform/app';
import { isCancelled } from '../platform/cancelled';
import {
  detectInstalledVersion,
  exists,
  fetchRemoteVersion,
  getProfileLocation,
  isInitialized,
  revealFolder,
  setProfileLocation,
} from '../platform/commands';
import { pickFolder } from '../platform/dialog';
import { APP_NAME } from '../platform/records';
import { uninstallTask } from './gameTasks';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { cancelQueuedTask, enqueueTask } from '../queue/runner';
import { showError } from '../queue/showError';
import { showToast } from '../queue/showToast';
import { findTask, useTaskQueue } from '../queue/taskQueueStore';
import { manifestUrl, versionUrl } from './channels';
import type { EditionController } from './editionController';
import { GameStatus, versionsDiffer } from './gameStatus';
import { readStatus, setStatus } from './statusStore';
import { failAction, runRepair } from './play';

// A failure the player should see, while the edition keeps its status.
function reportFailure(error: unknown): void {
  console.error(error);
  void showError(error);
}

const WORKING: readonly GameStatus[] = [GameStatus.DOWNLOADING, GameStatus.UPDATING, GameStatus.REPAIRING, GameStatus.UNINSTALLING];

// Only a queued or running task of the edition can be cancelled; its cancel handler sets the status.
export async function cancel(controller: EditionController): Promise<void> {
  const status = readStatus(controller.key);
  const task = findTask(useTaskQueue.getState().tasks, 'Korvash', controller.entry.tag_name);
  if (status === undefined || !WORKING.includes(status) || !task) return;
  await cancelQueuedTask(task);
}

export const notUninstalledText = (name: string) =>
  `Korvash - ${name} is still installed: not all of its files could be removed. Close anything that uses them and uninstall again.`;

export async function uninstall(controller: EditionController): Promise<void> {
  const { key, entry, facts } = controller;
  const status = readStatus(key);
  if (status === GameStatus.DOWNLOADING || status === GameStatus.UNINSTALLING) return;
  try {
    if (!(await isInitialized())) return;
    const message = (
      <>
        Are you sure you want to uninstall <strong>Korvash - {entry.name}</strong>? This will remove all game files.
        Your mods and user configuration settings will be preserved.
      </>
    );
    if (!(await confirmAction('Confirm Uninstall', message, 'Uninstall', ButtonColor.RED))) return;
    setStatus(key, GameStatus.UNINSTALLING);
    const manifest = manifestUrl(entry, await osType()) ?? '';
    enqueueTask(
      uninstallTask(entry.channel, entry.tag_name, manifest, {
        onFinish: async () => {
          // The core ends without an error also when files it could not remove keep the edition there.
          if (await exists(APP_NAME, entry.tag_name).catch(() => false)) {
            setStatus(key, GameStatus.AVAILABLE);
            void showError(notUninstalledText(entry.name));
            return;
          }
          useDownloadHistory.getState().addEntry({
            game: 'Korvash',
            channel: entry.name,
            type: 'uninstall',
            version: facts.getState().installedVersion,
            previousVersion: null,
          });
          setStatus(key, GameStatus.NEW_UPDATE);
          facts.setState({ installedVersion: null, installPath: null });
        },
        onError: () => setStatus(key, GameStatus.AVAILABLE),
        onCancel: () => setStatus(key, GameStatus.AVAILABLE),
      }),
    );
  } catch (error) {
    failAction(controller, error);
  }
}

export async function openInstallFolder(controller: EditionController): Promise<void> {
  await revealFolder(APP_NAME, controller.entry.tag_name).catch(reportFailure);
}

// Reads the version from the game's own files, for an installation the launcher did not make.
export async function checkForUpdates(controller: EditionController): Promise<void> {
  const { key, entry, facts } = controller;
  try {
    const detected = await detectInstalledVersion(APP_NAME, entry.tag_name);
    facts.setState({ installedVersion: detected });
    const remote = await fetchRemoteVersion(versionUrl(entry));
    facts.setState({ latestVersion: remote });
    if (!detected) setStatus(key, GameStatus.NEW_UPDATE);
    else setStatus(key, detected !== remote ? GameStatus.UPDATE_AVAILABLE : GameStatus.AVAILABLE);
  } catch (error) {
    reportFailure(error);
  }
}

export async function changeInstallLocation(controller: EditionController): Promise<void> {
  const { key, entry, facts } = controller;
  try {
    const current = await getProfileLocation(entry.tag_name).catch(() => undefined);
    const folder = await pickFolder('Choose Install Location', current);
    if (!folder) return;
    await setProfileLocation(entry.tag_name, folder);
    if (!(await exists(APP_NAME, entry.tag_name))) {
      setStatus(key, GameStatus.NEW_UPDATE);
      return;
    }
    const { installedVersion, latestVersion } = facts.getState();
    setStatus(key, versionsDiffer(installedVersion, latestVersion) ? GameStatus.UPDATE_AVAILABLE : GameStatus.AVAILABLE);
  } catch (error) {
    reportFailure(error);
  }
}

export async function verifyInstallation(controller: EditionController): Promise<void> {
  const { key, entry } = controller;
  const status = readStatus(key);
  if (status !== undefined && WORKING.includes(status)) return;
  try {
    setStatus(key, GameStatus.LOADING);
    const manifest = manifestUrl(entry, await osType());
    if (!manifest) {
      setStatus(key, GameStatus.AVAILABLE);
      return;
    }
    setStatus(key, GameStatus.REPAIRING);
    const { skippedFiles } = await runRepair(controller, manifest);
    if (skippedFiles.length > 0) {
      void showToast('Verification Warning', `${skippedFiles.length} file(s) could not be verified`);
    } else {
      void showToast('Verification Complete', 'All files verified successfully');
    }
    setStatus(key, GameStatus.AVAILABLE);
  } catch (error) {
    if (isCancelled(error)) setStatus(key, GameStatus.AVAILABLE);
    else failAction(controller, error);
  }
}
