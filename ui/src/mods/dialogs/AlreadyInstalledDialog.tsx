import { Button, ButtonColor } from '../../components/Button';
import { DialogLayout } from '../../dialogs/DialogLayout';
import { closeDialog } from '../../dialogs/dialogStore';
import { InfoIcon } from '../../components/icons/queueIcons';
import './modDialogs.css';

export function AlreadyInstalledDialog({ modName, existingModName }: { modName: string; existingModName: string }) {
  return (
    <DialogLayout
      title="Already Installed"
      icon={<InfoIcon size={36} />}
      buttons={
        <Button colour={ButtonColor.GRAY} onClick={() => closeDialog()}>
          OK
        </Button>
      }
    >
      <p className="mod-dialog__lead">
        <strong>{modName}</strong> was not installed because identical files are already present in the local mod{' '}
        <strong>{existingModName}</strong>.
      </p>
      <p className="mod-dialog__note">If you still want to install this mod, remove the local mod first.</p>
    </DialogLayout>
  );
}
