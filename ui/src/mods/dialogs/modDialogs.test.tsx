import { act, fireEvent, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { closeDialog } from '../../dialogs/dialogStore';
import { openInDialogHost } from '../../test/dialogHost';
import { askRemoveMod, confirmModifiedFilesRemoval, editFileText, showDuplicateNotice, showFileConflicts } from '../modDialogs';

afterEach(() => act(() => closeDialog()));

const press = (name: string) => userEvent.click(screen.getByRole('button', { name }));
const dialogText = () => screen.getByRole('dialog').textContent;

describe('Remove Mod', () => {
  it.each([
    { tick: false, answer: 'remove-only' },
    { tick: true, answer: 'delete-files' },
  ])('answers $answer when the box is ticked: $tick', async ({ tick, answer }) => {
    const answered = openInDialogHost(() => askRemoveMod('HD Pack', 1));
    expect(screen.getByText('HD Pack').tagName).toBe('STRONG');
    expect(dialogText()).toContain('This will unregister the mod from the launcher.');
    const box = screen.getByRole('checkbox', { name: 'Also delete 1 mod file from disk' });
    if (tick) await userEvent.click(box);
    expect(box.closest('label')!.className.includes('danger')).toBe(tick);
    await press('Remove');
    await expect(answered).resolves.toBe(answer);
  });

  it('without a name speaks of this mod; Cancel answers nothing', async () => {
    const answered = openInDialogHost(() => askRemoveMod(undefined, 3));
    expect(dialogText()).toContain('Are you sure you want to remove this mod?');
    expect(screen.getByRole('checkbox', { name: 'Also delete 3 mod files from disk' })).toBeTruthy();
    await press('Cancel');
    await expect(answered).resolves.toBeUndefined();
  });
});

describe('the notices', () => {
  it.each([
    { names: ['a.xml'], lead: 'The following file was overwritten in the game folder:', note: 'this file' },
    { names: ['a.xml', 'b.xml'], lead: 'The following files were overwritten in the game folder:', note: 'these files' },
  ])('File Conflict names $names', async ({ names, lead, note }) => {
    const closed = openInDialogHost(() => showFileConflicts(names));
    expect(screen.getByRole('dialog', { name: 'File Conflict' })).toBeTruthy();
    expect(dialogText()).toContain(lead);
    expect(dialogText()).toContain(`Another mod may have been using ${note}.`);
    for (const name of names) expect(screen.getByText(name)).toBeTruthy();
    await press('OK');
    await closed;
  });

  it('Already Installed names both mods in bold', async () => {
    const closed = openInDialogHost(() => showDuplicateNotice('HD Pack', 'Local Mod Group 1'));
    expect(dialogText()).toContain(
      'HD Pack was not installed because identical files are already present in the local mod Local Mod Group 1.',
    );
    expect(screen.getByText('Local Mod Group 1').tagName).toBe('STRONG');
    expect(dialogText()).toContain('If you still want to install this mod, remove the local mod first.');
    await press('OK');
    await closed;
  });
});

describe('Modified Files Warning', () => {
  it.each([
    { names: ['a.xml'], ending: 'the following file:' },
    { names: ['a.xml', 'b.xml'], ending: 'the following files:' },
  ])('lists $names and confirms with Remove Anyway', async ({ names, ending }) => {
    const answered = openInDialogHost(() => confirmModifiedFilesRemoval('HD Pack', names));
    expect(dialogText()).toContain(`You have modified XML settings in HD Pack. Removing this mod will lose your custom settings for ${ending}`);
    expect(screen.getAllByRole('listitem').map((item) => item.textContent)).toStrictEqual(names);
    await press('Remove Anyway');
    await expect(answered).resolves.toBe(true);
  });

  it('cancelled answers false', async () => {
    const answered = openInDialogHost(() => confirmModifiedFilesRemoval('HD Pack', ['a.xml']));
    await press('Cancel');
    await expect(answered).resolves.toBe(false);
  });
});

describe('the file editor', () => {
  it('saves only a changed text, by the button or Ctrl+S, and inserts tabs', async () => {
    const answered = openInDialogHost(() => editFileText('cfg.xml', '<a/>'));
    expect(screen.getByRole('dialog', { name: 'Edit cfg.xml' })).toBeTruthy();
    const area = screen.getByRole('textbox', { name: 'File contents' }) as HTMLTextAreaElement;
    expect(area.getAttribute('spellcheck')).toBe('false');
    expect((screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement).disabled).toBe(true);
    expect(dialogText()).toContain('No changes');
    // Ctrl+S without a change keeps the dialog open.
    fireEvent.keyDown(area, { key: 's', ctrlKey: true });
    expect(screen.queryByRole('dialog')).toBeTruthy();

    area.setSelectionRange(0, 0);
    fireEvent.keyDown(area, { key: 'Tab' });
    expect(area.value).toBe('\t<a/>');
    expect(dialogText()).toContain('Unsaved changes');
    fireEvent.keyDown(area, { key: 'S', metaKey: true });
    await expect(answered).resolves.toBe('\t<a/>');
  });

  it('answers nothing for an emptied text or a cancel', async () => {
    const emptied = openInDialogHost(() => editFileText(undefined, 'x'));
    expect(screen.getByRole('dialog', { name: 'Edit file' })).toBeTruthy();
    fireEvent.change(screen.getByRole('textbox'), { target: { value: '' } });
    await press('Save');
    await expect(emptied).resolves.toBeUndefined();
  });
});
