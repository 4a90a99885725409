import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { LauncherUpdateButton, LauncherVersion } from './LauncherVersion';
import { UPDATE_CHECK_INTERVAL_MS, startUpdate, useLauncherUpdate } from './launcherUpdateStore';

type Answer = { resolve: (value: unknown) => void; reject: (error: unknown) => void };

// The framework's updater, answering each check and install when the test says so.
function fakeUpdater() {
  const checks: Answer[] = [];
  const installs: Answer[] = [];
  const fake = installFakeBridge((command) => {
    if (command === 'framework:app|version') return Promise.resolve('1.1.0');
    const pending = command === 'framework:updater|check' ? checks : command === 'framework:updater|install' ? installs : null;
    if (!pending) return Promise.resolve(null);
    return new Promise((resolve, reject) => pending.push({ resolve, reject }));
  });
  const commands = () => fake.bridge.invoke.mock.calls.map(([command]) => command);
  render(
    <footer>
      <LauncherVersion />
      <LauncherUpdateButton />
    </footer>,
  );
  return { checks, installs, commands };
}

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));
// Settles the `index`th pending call of `calls` with `value`, or rejects it with `error`.
const answer = async (calls: Answer[], index: number, value: unknown) => {
  calls[index]?.resolve(value);
  await settle();
};
const refuse = async (calls: Answer[], index: number, error: unknown) => {
  calls[index]?.reject(error);
  await settle();
};

let warn: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  vi.useFakeTimers();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  removeFakeBridge();
  useLauncherUpdate.setState(useLauncherUpdate.getInitialState());
});

describe('update check', () => {
  it('runs at the first showing and every 15 minutes, skipping a check while one still waits', async () => {
    const { checks } = fakeUpdater();
    await settle();
    expect(checks).toHaveLength(1);

    // The first answer is still outstanding: the next two turns are skipped, not queued.
    await settle(2 * UPDATE_CHECK_INTERVAL_MS);
    expect(checks).toHaveLength(1);
    await answer(checks, 0, null);
    await settle(UPDATE_CHECK_INTERVAL_MS - 1);
    expect(checks).toHaveLength(1);
    await settle(1);
    expect(checks).toHaveLength(2);
  });

  it('shows the version, turns yellow for an update, keeps it through an up-to-date answer, and warns on a failure', async () => {
    const { checks } = fakeUpdater();
    await settle();
    expect(screen.getByText('v1.1.0').tagName).toBe('SPAN');
    expect(screen.queryByRole('button')).toBeNull();

    await answer(checks, 0, { version: '1.2.0', notes: 'Faster patching.' });
    expect(screen.getByRole('button', { name: 'v1.1.0' }).className).toContain('launcher-version--update');
    expect(screen.getByRole('button', { name: 'Download update 1.2.0' })).toBeTruthy();

    await settle(UPDATE_CHECK_INTERVAL_MS);
    await answer(checks, 1, null);
    expect(useLauncherUpdate.getState().updateVersion).toBe('1.2.0');

    await settle(UPDATE_CHECK_INTERVAL_MS);
    await refuse(checks, 2, 'The update feed at http://127.0.0.1:2/api/launcherupdates/latest answered 502.');
    expect(warn).toHaveBeenCalledWith(
      'Launcher update check failed:',
      'The update feed at http://127.0.0.1:2/api/launcherupdates/latest answered 502.',
    );
    expect(useLauncherUpdate.getState().updateVersion).toBe('1.2.0');
    // The next check runs: the guard was released.
    await settle(UPDATE_CHECK_INTERVAL_MS);
    expect(checks).toHaveLength(4);
  });
});

describe('starting the update', () => {
  it('starts one installation for two quick clicks, marks the launcher updating, then relaunches', async () => {
    const { checks, installs, commands } = fakeUpdater();
    await settle();
    await answer(checks, 0, { version: '1.2.0' });

    // Both controls, clicked before the page has drawn the first click's effect.
    const controls = [screen.getByRole('button', { name: 'v1.1.0' }), screen.getByRole('button', { name: 'Download update 1.2.0' })];
    controls.forEach((control) => fireEvent.click(control));
    await settle();
    // While it installs: the spinner in place of the version, no download control.
    expect(screen.getByText('Updating...')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Download update/ })).toBeNull();
    expect(installs).toHaveLength(1);
    void startUpdate();
    await settle();
    expect(installs).toHaveLength(1);

    await answer(installs, 0, null);
    const sequence = commands().filter((command) => !command.startsWith('framework:app|version'));
    expect(sequence.slice(-3)).toStrictEqual(['set_updating_launcher', 'framework:updater|install', 'framework:app|relaunch']);
  });

  it('brings the controls back after a failed installation, so the player can try again', async () => {
    const { checks, installs, commands } = fakeUpdater();
    await settle();
    await answer(checks, 0, { version: '1.2.0' });
    fireEvent.click(screen.getByRole('button', { name: 'v1.1.0' }));
    await settle();
    await refuse(installs, 0, "The update 1.2.0 was refused. The package's signature does not verify.");

    expect(warn).toHaveBeenCalledWith('Launcher update failed:', "The update 1.2.0 was refused. The package's signature does not verify.");
    expect(commands()).not.toContain('framework:app|relaunch');
    fireEvent.click(screen.getByRole('button', { name: 'Download update 1.2.0' }));
    await settle();
    expect(installs).toHaveLength(2);
  });

  it('does nothing on a click without an update', async () => {
    const { commands } = fakeUpdater();
    await settle();
    fireEvent.click(screen.getByText('v1.1.0'));
    await startUpdate();
    expect(commands()).not.toContain('set_updating_launcher');
  });
});
