import { act, render } from '@testing-library/react';
import { DialogLayer } from '../dialogs/DialogHost';

// Renders a page with the dialog host beside it, then opens a dialog through `open`; answers its result.
export function openInDialogHost<T>(open: () => Promise<T>): Promise<T> {
  render(
    <DialogLayer>
      <p>page</p>
    </DialogLayer>,
  );
  let result!: Promise<T>;
  act(() => void (result = open()));
  return result;
}
