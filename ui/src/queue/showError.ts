import { ErrorDialog } from '../dialogs/ErrorDialog';
import { openDialog } from '../dialogs/dialogStore';
import { logError, serialise } from '../platform/log';

// Every error shown to the player is logged, also when another dialog is open and this one is dropped.
export async function showError(error: unknown): Promise<void> {
  logError(serialise(error));
  await openDialog(ErrorDialog, { error });
}
