import { QueryClientProvider } from '@tanstack/react-query';
import { act, render } from '@testing-library/react';
import { DialogLayer } from '../dialogs/DialogHost';
import { testQueryClient } from './renderPage';

// Renders a page with the dialog host beside it, inside a cache of remote reads, then opens a dialog
// through `open`; answers its result.
export function openInDialogHost<T>(open: () => Promise<T>, client = testQueryClient()): Promise<T> {
  render(
    <QueryClientProvider client={client}>
      <DialogLayer>
        <p>page</p>
      </DialogLayer>
    </QueryClientProvider>,
  );
  let result!: Promise<T>;
  act(() => void (result = open()));
  return result;
}
