import { Button, ButtonColor } from '../../components/Button';
import { DialogLayout } from '../../dialogs/DialogLayout';
import { closeDialog } from '../../dialogs/dialogStore';
import { WarningIcon } from '../../components/icons/dialogIcons';
import './modDialogs.css';

export function FileConflictDialog({ filenames }: { filenames: string[] }) {
  const several = filenames.length > 1;
  return (
    <DialogLayout
      title="File Conflict"
      icon={<WarningIcon />}
      iconStyle="warning"
      buttons={
        <Button colour={ButtonColor.GRAY} onClick={() => closeDialog()}>
          OK
        </Button>
      }
    >
      <p className="mod-dialog__lead">
        {several
          ? 'The following files were overwritten in the game folder:'
          : 'The following file was overwritten in the game folder:'}
      </p>
      <div className="technical-text mod-dialog__names">
        {filenames.map((name) => (
          <div key={name}>{name}</div>
        ))}
      </div>
      <p className="mod-dialog__note">
        Another mod may have been using {several ? 'these files' : 'this file'}. If you experience issues, try
        disabling conflicting mods.
      </p>
    </DialogLayout>
  );
}
