import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { showToast } from './showToast';
import { useToastSettings } from './toastSettingsStore';

afterEach(() => {
  removeFakeBridge();
  useToastSettings.getState().setToastsEnabled(true);
  localStorage.clear();
});

describe('toast settings', () => {
  it('keep exactly the switch in local storage after every change', () => {
    useToastSettings.getState().setToastsEnabled(false);
    expect(localStorage.getItem('toast-settings')).toBe('{"state":{"toastsEnabled":false},"version":0}');
    useToastSettings.getState().setToastsEnabled(true);
    expect(localStorage.getItem('toast-settings')).toBe('{"state":{"toastsEnabled":true},"version":0}');
  });

  it.each([
    { stored: null, enabled: true },
    { stored: '{"state":{"toastsEnabled":false},"version":0}', enabled: false },
    { stored: 'not json', enabled: true },
  ])('read $stored at load as $enabled', async ({ stored, enabled }) => {
    if (stored !== null) localStorage.setItem('toast-settings', stored);
    vi.resetModules();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { useToastSettings: loaded } = await import('./toastSettingsStore');
    expect(loaded.getState().toastsEnabled).toBe(enabled);
  });
});

describe('showToast', () => {
  it.each([
    { toastsEnabled: true, visible: false, sent: true },
    { toastsEnabled: true, visible: true, sent: false },
    { toastsEnabled: false, visible: false, sent: false },
  ])('with toasts $toastsEnabled and a window visible $visible, sends: $sent', async ({ toastsEnabled, visible, sent }) => {
    const { bridge } = installFakeBridge(async (command) => (command === 'framework:window|is_visible' ? visible : null));
    useToastSettings.getState().setToastsEnabled(toastsEnabled);

    await showToast('Cannot Launch', 'Launch failed');

    const notifications = bridge.invoke.mock.calls.filter(([command]) => command === 'show_notification');
    expect(notifications).toStrictEqual(sent ? [['show_notification', { title: 'Cannot Launch', body: 'Launch failed' }]] : []);
  });

  it('ignores a failing notification', async () => {
    installFakeBridge(async (command) => {
      if (command === 'show_notification') throw 'no notification server';
      return false;
    });
    await expect(showToast('a', 'b')).resolves.toBeUndefined();
  });
});
