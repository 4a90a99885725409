import { create } from 'zustand';
import { appVersion, relaunch } from '../platform/app';
import { setUpdatingLauncher } from '../platform/commands';
import { checkForLauncherUpdate, installLauncherUpdate } from '../platform/updater';

// How often the launcher looks for a newer version of itself.
export const UPDATE_CHECK_INTERVAL_MS = 15 * 60 * 1000;

interface LauncherUpdateState {
  // The launcher's own version, read once.
  version: string | null;
  // The version of an available update; once known it stays known for the run.
  updateVersion: string | null;
  isUpdating: boolean;
  // True while a check waits for its answer.
  checking: boolean;
}

export const useLauncherUpdate = create<LauncherUpdateState>()(() => ({
  version: null,
  updateVersion: null,
  isUpdating: false,
  checking: false,
}));

// One check; skipped, never queued, while another still waits for its answer. Failures go to the
// console only.
export async function checkForUpdate(): Promise<void> {
  if (useLauncherUpdate.getState().checking) return;
  useLauncherUpdate.setState({ checking: true });
  try {
    const update = await checkForLauncherUpdate();
    // An up-to-date answer leaves a known update known.
    if (update) useLauncherUpdate.setState({ updateVersion: update.version });
  } catch (error) {
    console.warn('Launcher update check failed:', error);
  } finally {
    useLauncherUpdate.setState({ checking: false });
  }
}

// Installs the known update and starts the new version; a click while one runs, or without an update,
// does nothing. On a failure the controls come back for another try.
export async function startUpdate(): Promise<void> {
  const { updateVersion, isUpdating } = useLauncherUpdate.getState();
  if (!updateVersion || isUpdating) return;
  useLauncherUpdate.setState({ isUpdating: true });
  try {
    await setUpdatingLauncher();
    await installLauncherUpdate();
    await relaunch();
  } catch (error) {
    console.warn('Launcher update failed:', error);
    useLauncherUpdate.setState({ isUpdating: false });
  }
}

// From the sidebar's first showing for the whole run: the version once, a check at once and then every
// 15 minutes. Returns the function that stops the checks.
export function startUpdateChecks(): () => void {
  appVersion().then(
    (version) => useLauncherUpdate.setState({ version }),
    (error) => console.warn('Could not read the launcher version:', error),
  );
  void checkForUpdate();
  const timer = setInterval(() => void checkForUpdate(), UPDATE_CHECK_INTERVAL_MS);
  return () => clearInterval(timer);
}
