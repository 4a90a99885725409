import { openDialog } from '../dialogs/dialogStore';
import { AlreadyInstalledDialog } from './dialogs/AlreadyInstalledDialog';
import { FileConflictDialog } from './dialogs/FileConflictDialog';
import { FileEditorDialog } from './dialogs/FileEditorDialog';
import { CONFIRMED, ModifiedFilesDialog } from './dialogs/ModifiedFilesDialog';
import { RemoveModDialog, type RemoveModAnswer } from './dialogs/RemoveModDialog';

export type { RemoveModAnswer } from './dialogs/RemoveModDialog';

// Each opens one dialog and answers when it closes; a dialog that could not open answers as cancelled.

export async function askRemoveMod(name: string | undefined, fileCount: number): Promise<RemoveModAnswer | undefined> {
  return (await openDialog(RemoveModDialog, { name, fileCount })) as RemoveModAnswer | undefined;
}

export async function showFileConflicts(filenames: string[]): Promise<void> {
  await openDialog(FileConflictDialog, { filenames });
}

export async function showDuplicateNotice(modName: string, existingModName: string): Promise<void> {
  await openDialog(AlreadyInstalledDialog, { modName, existingModName });
}

// The new text, or nothing when cancelled; an emptied text is never written, so it counts as cancelling.
export async function editFileText(filename: string | undefined, text: string): Promise<string | undefined> {
  const answer = (await openDialog(FileEditorDialog, { filename, text, wide: true })) as string | undefined;
  return answer ? answer : undefined;
}

export async function confirmModifiedFilesRemoval(modName: string, filenames: string[]): Promise<boolean> {
  return (await openDialog(ModifiedFilesDialog, { modName, filenames })) === CONFIRMED;
}
