import type { ReactNode } from 'react';
import { Button, ButtonColor } from '../components/Button';
import { DialogLayout } from './DialogLayout';
import { closeDialog, openDialog } from './dialogStore';
import { WarningIcon } from '../components/icons/dialogIcons';

const CONFIRMED = 'confirm';

interface ConfirmDialogProps {
  title: string;
  message: ReactNode;
  confirmLabel?: string;
  confirmColor?: ButtonColor;
}

interface WarningDialogProps {
  title: string;
  confirmLabel: string;
  confirmColor?: ButtonColor;
  // What the dialog answers when the confirm button is pressed; Cancel and Escape answer nothing.
  answer: () => unknown;
  children: ReactNode;
}

// A question with a warning: "Cancel" beside the confirm button.
export function WarningDialog({ title, confirmLabel, confirmColor = ButtonColor.RED, answer, children }: WarningDialogProps) {
  return (
    <DialogLayout
      title={title}
      icon={<WarningIcon />}
      iconStyle="warning"
      buttons={
        <>
          <Button colour={ButtonColor.GRAY} onClick={() => closeDialog()}>
            Cancel
          </Button>
          <Button colour={confirmColor} onClick={() => closeDialog(answer())}>
            {confirmLabel}
          </Button>
        </>
      }
    >
      {children}
    </DialogLayout>
  );
}

export function ConfirmDialog({ title, message, confirmLabel = 'Confirm', confirmColor }: ConfirmDialogProps) {
  return (
    <WarningDialog title={title} confirmLabel={confirmLabel} confirmColor={confirmColor} answer={() => CONFIRMED}>
      <p>{message}</p>
    </WarningDialog>
  );
}

// True only when the player pressed the confirm button; Escape, Cancel and a refused dialog are false.
export async function confirmAction(
  title: string,
  message: ReactNode,
  confirmLabel?: string,
  confirmColor?: ButtonColor,
): Promise<boolean> {
  return (await openDialog(ConfirmDialog, { title, message, confirmLabel, confirmColor })) === CONFIRMED;
}
