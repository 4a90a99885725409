import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter } from 'react-router';
import { installTask } from './gameTasks';
import { useTaskQueue, type Task } from '../queue/taskQueueStore';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { ClientList } from './ClientList';
import { forgetEditionInfo } from './editionInfoCache';
import { GameStatus as S, type GameStatus } from './gameStatus';
import { useStatusStore } from './statusStore';
import { badgeState, doubleClickAction, isCurrentEdition } from './sidebarRules';

const running = installTask('stable', 'latest', 'a', null);
const waiting = installTask('nightly', 'beta', 'b', null);

describe('sidebar edition rules', () => {
  it.each<[GameStatus | undefined, Task | undefined, string | undefined]>([
    [S.DOWNLOADING, waiting, 'queued'],
    [S.DOWNLOADING, running, 'downloading'],
    [S.AVAILABLE, undefined, 'installed'],
    [S.PLAYING, undefined, 'installed'],
    [S.UPDATING, undefined, 'downloading'],
    [S.LOADING, undefined, 'downloading'],
    [S.REPAIRING, undefined, 'downloading'],
    [S.UNINSTALLING, undefined, 'downloading'],
    [S.UPDATE_AVAILABLE, undefined, 'update-available'],
    [S.NEW_UPDATE, undefined, 'not-installed'],
    [S.ERROR, undefined, undefined],
    [undefined, undefined, undefined],
  ])('status %s with task %o shows the badge %s', (status, task, badge) => {
    expect(badgeState(status, [running, waiting], task)).toBe(badge);
  });

  it.each([
    ['stable', '/', '', true],
    ['nightly', '/', '', false],
    ['nightly', '/K7/Nightly', '', true],
    ['legacy', '/changelog/legacy', '', true],
    ['stable', '/mods/42', '', true],
    ['nightly', '/mods/42', '?channel=nightly', true],
    ['stable', '/mods/custom/x', '?channel=nightly', false],
    ['stable', '/queue', '', false],
  ] as const)('%s is the page shown at %s%s: %s', (key, path, search, current) => {
    expect(isCurrentEdition(key, path, search)).toBe(current);
  });

  it.each<[GameStatus | undefined, string | undefined]>([
    [S.AVAILABLE, 'play'],
    [S.PLAYING, 'play'],
    [S.NEW_UPDATE, 'download'],
    [S.UPDATE_AVAILABLE, 'download'],
    [S.DOWNLOADING, undefined],
    [S.ERROR, undefined],
    [undefined, undefined],
  ])('a double click in %s runs %s', (status, action) => {
    expect(doubleClickAction(status)).toBe(action);
  });
});

describe('client list', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    // The entries' controllers end before the stores they watch are reset.
    cleanup();
    vi.useRealTimers();
    removeFakeBridge();
    useStatusStore.setState({ statuses: {} });
    useTaskQueue.setState({ tasks: [] });
    forgetEditionInfo();
  });

  it('shows the editions with their badges, and runs the legacy one only while unfolded', async () => {
    const { bridge } = installFakeBridge(async (command, args = {}) => {
      if (command === 'exists') return args.profile === 'latest';
      if (command === 'get_installed_version') return args.profile === 'latest' ? '1.0' : null;
      if (command === 'fetch_remote_version') return '1.1';
      const answers: Record<string, unknown> = {
        is_initialized: true,
        'framework:os|type': 'Linux',
        patch_update: { repaired: [], skipped: [] },
      };
      return answers[command] ?? null;
    });
    render(
      <MemoryRouter initialEntries={['/']}>
        <ClientList />
      </MemoryRouter>,
    );
    await act(() => vi.advanceTimersByTimeAsync(0));

    const links = () => screen.getAllByRole('link');
    expect(links().map((link) => link.getAttribute('href'))).toStrictEqual(['/K7/stable', '/K7/nightly']);
    expect(links()[0]!.getAttribute('aria-current')).toBe('page');
    expect(links()[0]!.textContent).toBe('Community EditionKorvash: CE1.0');
    expect(links()[0]!.querySelector('.edition-badge')!.getAttribute('data-status')).toBe('update-available');
    expect(links()[1]!.querySelector('.edition-badge')!.getAttribute('data-status')).toBe('not-installed');
    const asked = () => bridge.invoke.mock.calls.filter(([, args]) => args?.profile === 'legacy');
    expect(asked()).toStrictEqual([]);

    fireEvent.click(screen.getByRole('button', { name: 'Legacy' }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(links().map((link) => link.getAttribute('href'))).toContain('/K7/legacy');
    expect(asked().length).toBeGreaterThan(0);

    // An edition with an update is patched on a double click.
    fireEvent.doubleClick(links()[0]!);
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(bridge.invoke).toHaveBeenCalledWith('patch_update', expect.objectContaining({ profile: 'latest' }));
  });
});
