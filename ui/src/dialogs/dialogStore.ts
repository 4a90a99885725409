import type { ComponentType } from 'react';
import { create } from 'zustand';

export type DialogView = ComponentType<any>;

// `wide` is read by the host (a wider box); every property is also handed to the view.
export type DialogProps = Record<string, unknown> & { wide?: boolean };

interface DialogState {
  open: boolean;
  content: DialogView | null;
  props: DialogProps;
  // The result of the last closed dialog.
  output: unknown;
}

export const useDialogStore = create<DialogState>(() => ({
  open: false,
  content: null,
  props: {},
  output: undefined,
}));

// The single caller waiting for the dialog that is open.
let waiter: ((result: unknown) => void) | null = null;

// Shows `view` and answers the value it closes with. One dialog at a time: while one is open the
// request is dropped and answers no value at once, which callers treat as a cancel.
export function openDialog<P extends object>(view: ComponentType<P>, props?: P & DialogProps): Promise<unknown> {
  if (useDialogStore.getState().open) return Promise.resolve(undefined);
  return new Promise((resolve) => {
    waiter = resolve;
    useDialogStore.setState({ open: true, content: view, props: props ?? {}, output: undefined });
  });
}

export function closeDialog(result?: unknown): void {
  useDialogStore.setState({ open: false, output: result });
  const resolve = waiter;
  waiter = null;
  resolve?.(result);
}
