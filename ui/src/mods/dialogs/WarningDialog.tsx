import type { ReactNode } from 'react';
import { Button, ButtonColor } from '../../dialogs/Button';
import { DialogLayout } from '../../dialogs/DialogLayout';
import { closeDialog } from '../../dialogs/dialogStore';
import { WarningIcon } from '../../dialogs/icons';
import './modDialogs.css';

// A question with a warning: "Cancel" answers nothing, the red button answers `answer()`.
export function WarningDialog({ title, confirmLabel, answer, children }: { title: string; confirmLabel: string; answer: () => unknown; children: ReactNode }) {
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
          <Button colour={ButtonColor.RED} onClick={() => closeDialog(answer())}>
            {confirmLabel}
          </Button>
        </>
      }
    >
      {children}
    </DialogLayout>
  );
}
