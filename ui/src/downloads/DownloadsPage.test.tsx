import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { DownloadsPage } from './DownloadsPage';
import { installTask, patchTask, uninstallTask } from '../editions/gameTasks';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { setProgress, useProgressStore } from '../queue/progressStore';
import { useTaskQueue } from '../queue/taskQueueStore';

function showPage() {
  const fake = installFakeBridge(async () => null);
  const router = createMemoryRouter(
    [
      { path: '/queue', element: <DownloadsPage /> },
      { path: '/k7/:channel', element: <p>edition page</p> },
    ],
    { initialEntries: ['/queue'] },
  );
  render(<RouterProvider router={router} />);
  return { ...fake, router };
}

afterEach(() => {
  removeFakeBridge();
  useTaskQueue.setState({ tasks: [] });
  useProgressStore.setState({ records: {} });
  useDownloadHistory.getState().clearHistory();
});

describe('downloads page', () => {
  it('without tasks or history shows only the heading and the empty history', () => {
    showPage();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('DOWNLOADS');
    expect(screen.queryByText('QUEUED ACTIONS')).toBeNull();
    expect(screen.getByText('No download history yet.')).toBeTruthy();
  });

  it('shows the running task with its progress, the waiting ones with their badges, and removes a waiting one', async () => {
    const running = installTask('nightly', 'beta', 'a', null);
    const onCancel = vi.fn();
    const waiting = patchTask('stable', 'latest', 'm', { onCancel });
    const after = uninstallTask('legacy', 'legacy', 'm');
    useTaskQueue.setState({ tasks: [running, waiting, after] });
    setProgress(running.taskUUID, { state: 'downloading', current: 1024 * 1024, total: 4 * 1024 * 1024, speed: 2048 });
    const { bridge, router } = showPage();

    expect(screen.getByText('Downloading 25%')).toBeTruthy();
    expect(screen.getByText('1.00 MB / 4.00 MB')).toBeTruthy();
    expect(screen.getByRole('progressbar', { name: '' }).getAttribute('data-state')).toBe('loading');
    expect(screen.getByText('QUEUED ACTIONS')).toBeTruthy();
    expect(screen.getByText('Update')).toBeTruthy();
    expect(screen.getByText('Uninstall')).toBeTruthy();

    await act(async () => fireEvent.click(screen.getAllByRole('button', { name: 'Remove' })[0]!));
    expect(onCancel).toHaveBeenCalledOnce();
    expect(useTaskQueue.getState().tasks).toStrictEqual([running, after]);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' })));
    expect(bridge.invoke).toHaveBeenCalledWith('cancel_task', {});

    await act(async () => fireEvent.click(screen.getByText('Beta Test Client')));
    expect(router.state.location.pathname).toBe('/k7/nightly');
  });

  it('lists the history newest first and clears it', async () => {
    const { addEntry } = useDownloadHistory.getState();
    addEntry({ game: 'Korvash', channel: 'Legacy Client', type: 'uninstall', version: '2.1', previousVersion: null });
    addEntry({ game: 'Korvash', channel: 'Community Edition', type: 'update', version: '1.1', previousVersion: '1.0' });
    showPage();

    const titles = screen.getAllByText(/^Korvash — /).map((title) => title.textContent);
    expect(titles).toStrictEqual(['Korvash — Community Edition', 'Korvash — Legacy Client']);
    expect(screen.getByText('v1.0 → v1.1')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Clear History' })));
    expect(screen.getByText('No download history yet.')).toBeTruthy();
  });
});
