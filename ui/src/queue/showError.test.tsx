import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { confirmAction } from '../dialogs/confirm';
import { DialogLayer } from '../dialogs/DialogHost';
import { closeDialog } from '../dialogs/dialogStore';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { showError } from './showError';

afterEach(() => {
  act(() => closeDialog());
  removeFakeBridge();
});

describe('showError', () => {
  it.each<[string, unknown, string]>([
    ['a core text', 'Failed to launch.\nNo such file. (os error 2)', '"Failed to launch.\\nNo such file. (os error 2)"'],
    ['an object', { status: 500 }, '{"status":500}'],
  ])('logs %s at level error as JSON and shows the dialog', (_kind, error, logged) => {
    const { bridge } = installFakeBridge(async () => null);
    render(<DialogLayer>{null}</DialogLayer>);

    act(() => void showError(error));

    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith('framework:log|write', { level: 'error', message: logged });
    expect(screen.getByRole('dialog', { name: 'Error' })).toBeTruthy();
  });

  it('logs an error at once while another dialog is open, and leaves that dialog alone', async () => {
    const { bridge } = installFakeBridge(async () => null);
    render(<DialogLayer>{null}</DialogLayer>);
    act(() => void confirmAction('Uninstall?', 'The game folder is removed.'));

    await act(() => showError(new Error('disk full')));

    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith('framework:log|write', {
      level: 'error',
      message: expect.stringContaining('"message":"disk full"'),
    });
    expect(screen.getByRole('dialog', { name: 'Uninstall?' })).toBeTruthy();
    expect(screen.queryByRole('dialog', { name: 'Error' })).toBeNull();
  });
});
