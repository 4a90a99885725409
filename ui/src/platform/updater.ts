import { invoke } from './bridge';

// A newer release of the launcher that the framework's updater found on the community web service.
export interface LauncherUpdate {
  version: string;
  notes?: string;
  date?: string;
}

// The update the feed offers when it is newer than this launcher, else null.
export const checkForLauncherUpdate = () => invoke<LauncherUpdate | null>('framework:updater|check');
// Downloads, verifies and switches in the update the last check found; relaunch afterwards.
export const installLauncherUpdate = () => invoke<null>('framework:updater|install');
