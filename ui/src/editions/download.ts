import { osType } from '../platform/app';
import {
  exists,
  getDownloadLocation,
  getProfileLocation,
  saveInstalledVersion,
  setProfileLocation,
} from '../platform/commands';
import { APP_NAME } from '../platform/records';
import { installTask, patchTask } from '../queue/gameTasks';
import { useDownloadHistory } from '../queue/history';
import { enqueueTask } from '../queue/runner';
import { showToast } from '../queue/showToast';
import { installerUrl, manifestUrl } from './channels';
import type { EditionController } from './editionController';
import { GameStatus, readStatus, setStatus } from './gameStatus';
import { ensureInstallFolder } from './InstallFolderDialog';
import { failAction } from './play';

// An edition still in its default folder follows the folder of the first-run choice when the two agree.
async function adoptInstallFolder(profile: string): Promise<void> {
  try {
    const [profileLocation, downloadLocation] = await Promise.all([getProfileLocation(profile), getDownloadLocation()]);
    if (profileLocation === downloadLocation) await setProfileLocation(profile, downloadLocation);
  } catch {
    // The edition installs where get_profile_location says.
  }
}

// After a failed or cancelled install the disk says what the edition is.
async function statusFromDisk(controller: EditionController): Promise<void> {
  const found = await exists(APP_NAME, controller.entry.tag_name).catch(() => false);
  setStatus(controller.key, found ? GameStatus.UPDATE_AVAILABLE : GameStatus.NEW_UPDATE);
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
  await adoptInstallFolder(profile);
  setStatus(key, GameStatus.DOWNLOADING);
  try {
    const os = await osType();
    const installer = installerUrl(entry, os);
    const manifest = manifestUrl(entry, os);
    const update = await exists(APP_NAME, profile);
    const previousVersion = facts.getState().installedVersion;
    const handlers = {
      onFinish: async () => {
        if (latest) {
          await saveInstalledVersion(APP_NAME, profile, latest).catch((error: unknown) =>
            console.error('Failed to save installed version:', error),
          );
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
      },
      onError: () => void statusFromDisk(controller),
      onCancel: () => void statusFromDisk(controller),
    };
    if (update && manifest) {
      setStatus(key, GameStatus.UPDATING);
      enqueueTask(patchTask(entry.channel, profile, manifest, handlers));
    } else {
      enqueueTask(installTask(entry.channel, profile, installer, null, handlers));
    }
  } catch (error) {
    failAction(controller, error);
  }
}
