import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { confirmAction } from './confirm';
import { DialogLayer } from './DialogHost';
import { DialogLayout } from './DialogLayout';
import { closeDialog, openDialog, useDialogStore } from './dialogStore';
import { ErrorDialog } from './ErrorDialog';
import { errorDialogText } from './errorText';

afterEach(() => act(() => closeDialog()));

function renderHost() {
  render(
    <DialogLayer>
      <p>page</p>
    </DialogLayer>,
  );
}

function Hello({ name }: { name: string }) {
  return <DialogLayout title={`Hello ${name}`} />;
}

describe('openDialog', () => {
  it('answers the value the dialog closes with and shows the view with its properties, the pages blurred behind it', async () => {
    renderHost();
    let answer!: Promise<unknown>;
    const pages = screen.getByText('page').parentElement;
    act(() => void (answer = openDialog(Hello, { name: 'Ada' })));
    expect(screen.getByRole('dialog', { name: 'Hello Ada' })).toBeTruthy();
    expect(pages?.classList.contains('dialog-layer__pages--behind')).toBe(true);

    act(() => closeDialog('done'));
    await expect(answer).resolves.toBe('done');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(pages?.classList.contains('dialog-layer__pages--behind')).toBe(false);
    expect(useDialogStore.getState()).toMatchObject({ open: false, output: 'done' });
  });

  it('answers no value at once while another dialog is open and leaves that one in place', async () => {
    renderHost();
    act(() => void openDialog(Hello, { name: 'first' }));
    let second!: Promise<unknown>;
    act(() => void (second = openDialog(Hello, { name: 'second' })));

    await expect(second).resolves.toBeUndefined();
    expect(screen.getByRole('dialog', { name: 'Hello first' })).toBeTruthy();
  });

  it('names the missing view', () => {
    renderHost();
    act(() => useDialogStore.setState({ open: true, content: null }));
    expect(screen.getByRole('dialog', { name: 'No dialog assigned!' })).toBeTruthy();
  });
});

describe('confirmAction', () => {
  it.each([
    { way: 'the confirm button', act: () => userEvent.click(screen.getByRole('button', { name: 'Delete' })), confirmed: true },
    { way: 'Cancel', act: () => userEvent.click(screen.getByRole('button', { name: 'Cancel' })), confirmed: false },
    { way: 'Escape', act: () => userEvent.keyboard('{Escape}'), confirmed: false },
  ])('answers $confirmed after $way', async ({ act: press, confirmed }) => {
    renderHost();
    let answer!: Promise<boolean>;
    act(() => void (answer = confirmAction('Remove mod?', 'Its files are deleted.', 'Delete')));
    expect(screen.getByText('Its files are deleted.')).toBeTruthy();

    await press();
    await expect(answer).resolves.toBe(confirmed);
  });

  it('stays open when the overlay is clicked', async () => {
    renderHost();
    act(() => void confirmAction('Remove mod?', 'Its files are deleted.'));
    const overlay = document.querySelector('.dialog-overlay')!;

    // The modal layer makes the page beneath ignore the pointer; the player can still press there.
    await userEvent.setup({ pointerEventsCheck: 0 }).click(overlay);

    expect(screen.getByRole('dialog', { name: 'Remove mod?' })).toBeTruthy();
    expect(useDialogStore.getState().open).toBe(true);
  });
});

describe('error dialog', () => {
  it.each<[string, unknown, string]>([
    ['a core text, unchanged', 'Failed to create launcher directory.\nAccess denied. (os error 13)', 'Failed to create launcher directory.\nAccess denied. (os error 13)'],
    ['an error object, its message', new Error('bridge broke'), 'bridge broke'],
    ['an object, its JSON text', { code: 740, detail: ['a'] }, '{"code":740,"detail":["a"]}'],
    ['a number', 5, '5'],
    ['null', null, 'null'],
    ['no value', undefined, 'undefined'],
  ])('shows %s', (_kind, error, text) => {
    expect(errorDialogText(error)).toBe(text);
  });

  it('shows its texts and closes with Okay', async () => {
    renderHost();
    let answer!: Promise<unknown>;
    act(() => void (answer = openDialog(ErrorDialog, { error: 'Disk full.' })));

    const dialog = screen.getByRole('dialog', { name: 'Error' });
    expect(dialog.textContent).toContain(
      "An error has occurred. If you don't know what happened, please report this on our Discord and include the following error message:",
    );
    expect(dialog.querySelector('pre')?.textContent).toBe('Disk full.');
    await userEvent.click(screen.getByRole('button', { name: 'Okay' }));
    await expect(answer).resolves.toBeUndefined();
  });
});
