import { showNotification } from '../platform/commands';
import { isVisible } from '../platform/window';
import { useToastSettings } from './toastSettingsStore';

// A toast only makes sense when the player cannot see the window; it is never waited for.
export async function showToast(title: string, body: string): Promise<void> {
  if (!useToastSettings.getState().toastsEnabled) return;
  try {
    if (await isVisible()) return;
    await showNotification(title, body);
  } catch {
    // A toast that cannot be shown changes nothing for the player.
  }
}
