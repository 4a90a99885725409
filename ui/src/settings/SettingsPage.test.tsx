import { act, fireEvent, render, screen } from '@testing-library/react';
import { createMemoryRouter } from 'react-router';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { createQueryClient } from '../frame/queryCache';
import { Root } from '../frame/Root';
import { routes } from '../frame/routes';
import { useToastSettings } from '../queue/toastSettingsStore';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
  useToastSettings.getState().setToastsEnabled(true);
});

it('switches toasts in step with the tray: the switch tells the tray, the tray item moves the switch', async () => {
  const { bridge, emit } = installFakeBridge(async () => null);
  render(<Root router={createMemoryRouter(routes, { initialEntries: ['/settings'] })} queryClient={createQueryClient()} />);
  // The page shows once its code has been read.
  await vi.waitFor(() => screen.getByRole('heading', { name: 'Settings' }));
  await settle();
  const toasts = screen.getByRole('switch', { name: 'Toast Notifications' });
  expect(toasts.getAttribute('aria-checked')).toBe('true');
  const trayLabels = () => bridge.invoke.mock.calls.filter(([command]) => command === 'set_tray_notifications_label');
  const atStart = trayLabels().length;

  fireEvent.click(toasts);
  await settle();
  expect(toasts.getAttribute('aria-checked')).toBe('false');
  expect(useToastSettings.getState().toastsEnabled).toBe(false);
  expect(trayLabels().slice(atStart)).toStrictEqual([['set_tray_notifications_label', { enabled: false }]]);
  expect(JSON.parse(localStorage.getItem('toast-settings') ?? '{}')).toStrictEqual({
    state: { toastsEnabled: false },
    version: 0,
  });

  act(() => emit('notifications-toggled', true));
  expect(toasts.getAttribute('aria-checked')).toBe('true');
  // The tray already shows what it sent: nothing goes back.
  expect(trayLabels().slice(atStart)).toHaveLength(1);
});
