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

// The pages with the one dialog host beside them. An open dialog blurs the pages behind its overlay:
// a filter on the pages themselves, which a web view drawing without a GPU draws too, where it leaves
// out a backdrop filter on the overlay.
export function DialogLayer({ children }: { children: ReactNode }) {
  const open = useDialogStore((dialogs) => dialogs.open);
  return (
    <>
      <div className={open ? 'dialog-layer__pages dialog-layer__pages--behind' : 'dialog-layer__pages'}>
        {children}
      </div>
      <DialogHost />
    </>
  );
}
