import * as Dialog from '@radix-ui/react-dialog';
import type { ReactNode } from 'react';
import { closeDialog, useDialogStore } from './dialogStore';
import './dialogs.css';

// The overlay never dismisses: a dialog ends through its own buttons or Escape.
const keepOpen = (event: Event) => event.preventDefault();

function DialogHost() {
  const { open, content: View, props } = useDialogStore();
  return (
    <Dialog.Root open={open} onOpenChange={(stillOpen) => stillOpen || closeDialog()}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialog-overlay" />
        <Dialog.Content
          className={props.wide ? 'dialog-box dialog-box--wide' : 'dialog-box'}
          aria-describedby={undefined}
          onPointerDownOutside={keepOpen}
          onInteractOutside={keepOpen}
        >
          {View ? (
            <View {...props} />
          ) : (
            <Dialog.Title className="dialog-layout__title">No dialog assigned!</Dialog.Title>
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

// The pages with the one dialog host beside them.
export function DialogLayer({ children }: { children: ReactNode }) {
  return (
    <>
      {children}
      <DialogHost />
    </>
  );
}
