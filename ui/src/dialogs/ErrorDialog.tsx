import { Button, ButtonColor } from '../components/Button';
import { DialogLayout } from './DialogLayout';
import { closeDialog } from './dialogStore';
import { errorDialogText } from './errorText';
import { ErrorIcon } from '../components/icons/dialogIcons';

// Shown through showError, which also logs the error (even when the dialog cannot be shown).
export function ErrorDialog({ error }: { error: unknown }) {
  return (
    <DialogLayout
      title="Error"
      icon={<ErrorIcon />}
      iconStyle="error"
      buttons={
        <Button colour={ButtonColor.GRAY} onClick={() => closeDialog()}>
          Okay
        </Button>
      }
    >
      <p>
        An error has occurred. If you don't know what happened, please report this on our Discord and include the
        following error message:
      </p>
      <pre className="technical-text">{errorDialogText(error)}</pre>
    </DialogLayout>
  );
}
