import { showError } from '../../queue/showError';
import { showFileConflicts } from '../modDialogs';

export async function showConflicts(overwritten: string[]): Promise<void> {
  if (overwritten.length > 0) await showFileConflicts(overwritten);
}

// Runs an action whose failure the player sees.
export async function shown(action: () => Promise<unknown>): Promise<void> {
  try {
    await action();
  } catch (error) {
    void showError(error);
  }
}
