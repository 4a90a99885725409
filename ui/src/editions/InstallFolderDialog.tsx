import { useEffect, useState } from 'react';
import { Button, ButtonColor } from '../components/Button';
import { DialogLayout } from '../dialogs/DialogLayout';
import { closeDialog, openDialog } from '../dialogs/dialogStore';
import { FolderIcon, WarningIcon } from '../components/icons/dialogIcons';
import { getDownloadLocation, isDirEmpty, isInitialized, setDownloadLocation } from '../platform/commands';
import { pickFolder } from '../platform/dialog';
import { showError } from '../queue/showError';
import { placeEditionsIn } from './editionFolders';
import './InstallFolderDialog.css';

const CANCEL = 'cancel';

// The first-run choice of where the game goes. The proposed folder is taken as it is; a picked one
// must be empty before "Okay" takes it.
export function InstallFolderDialog() {
  const [folder, setFolder] = useState<string | null>(null);
  const [empty, setEmpty] = useState(true);
  useEffect(() => {
    getDownloadLocation().then(setFolder, (error: unknown) => console.error('Failed to get download location:', error));
  }, []);

  async function choose() {
    const chosen = await pickFolder('Install Folder', folder ?? undefined).catch(() => null);
    if (!chosen) return;
    const isEmpty = await isDirEmpty(chosen).catch(() => false);
    setFolder(chosen);
    setEmpty(isEmpty);
  }

  return (
    <DialogLayout
      title="Install Folder"
      icon={<FolderIcon />}
      buttons={
        <>
          <Button colour={ButtonColor.GRAY} onClick={() => closeDialog(CANCEL)}>
            Cancel
          </Button>
          <Button colour={ButtonColor.GREEN} onClick={() => empty && folder !== null && closeDialog(folder)}>
            Okay
          </Button>
        </>
      }
    >
      <p>
        Please choose an installation folder. This folder should not be a folder that is synced with the cloud. If you
        do not know what folder to choose, just click "Okay".
      </p>
      <button type="button" className="install-folder__box technical-text" onClick={() => void choose()}>
        {folder ?? 'Loading...'}
      </button>
      {!empty && (
        <p className="install-folder__warning">
          <WarningIcon /> The folder selected is not empty! Make sure it doesn't have any files in it.
        </p>
      )}
    </DialogLayout>
  );
}

// True once the first-run choice is made: before, or now. Escape still records the choice, with the
// stored folder; only "Cancel", or a folder that cannot be stored, stops the install, and a folder that
// cannot be stored is shown with the reason.
export async function ensureInstallFolder(): Promise<boolean> {
  if (await isInitialized()) return true;
  const answer = await openDialog(InstallFolderDialog);
  if (answer === CANCEL) return false;
  try {
    const chosen = typeof answer === 'string' ? answer : null;
    await setDownloadLocation(chosen);
    await placeEditionsIn(chosen ?? (await getDownloadLocation()));
    return true;
  } catch (error) {
    void showError(error);
    return false;
  }
}
