import { launch } from '../platform/commands';
import { APP_NAME } from '../platform/records';
import { showToast } from '../queue/showToast';

export function launchFailureBody(error: unknown): string {
  return typeof error === 'string' ? error : 'Launch failed';
}

// The tray's Play menu starts the edition at once, without checking its files first.
export async function launchFromTray(profile: string): Promise<void> {
  try {
    await launch(APP_NAME, profile);
  } catch (error) {
    await showToast('Cannot Launch', launchFailureBody(error));
  }
}
