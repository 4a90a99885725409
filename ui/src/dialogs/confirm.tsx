import type { ReactNode } from 'react';
import { Button, ButtonColor } from './Button';
import { DialogLayout } from './DialogLayout';
import { closeDialog, openDialog } from './dialogStore';
import { WarningIcon } from './icons';

const CONFIRMED = 'confirm';

interface ConfirmDialogProps {
  title: string;
  message: ReactNode;
  confirmLabel?: string;
  confirmColor?: ButtonColor;
}

export function ConfirmDialog({
  title,
  message,
  confirmLabel = 'Confirm',
  confirmColor = ButtonColor.RED,
}: ConfirmDialogProps) {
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
          <Button colour={confirmColor} onClick={() => closeDialog(CONFIRMED)}>
            {confirmLabel}
          </Button>
        </>
      }
    >
      <p>{message}</p>
    </DialogLayout>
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
