import { afterEach, describe, expect, it, vi } from 'vitest';
import { HISTORY_LIMIT, useDownloadHistory, type HistoryRecord } from './downloadHistoryStore';

afterEach(() => {
  useDownloadHistory.getState().clearHistory();
  localStorage.clear();
  vi.useRealTimers();
});

describe('download history store', () => {
  it('adds records newest first with an id and the time, and keeps exactly its entries in local storage', () => {
    vi.useFakeTimers({ now: new Date('2026-03-09T05:00:00.123Z') });
    const { addEntry } = useDownloadHistory.getState();
    addEntry({ game: 'Korvash', channel: 'Community Edition', type: 'install', version: '1.0', previousVersion: null });
    addEntry({ game: 'Korvash', channel: 'stable', type: 'install', version: '2', previousVersion: null, modName: 'Maps' });

    const [newest, oldest] = useDownloadHistory.getState().entries;
    expect(newest).toMatchObject({ modName: 'Maps', timestamp: '2026-03-09T05:00:00.123Z' });
    expect(oldest!.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(newest!.id).not.toBe(oldest!.id);
    expect(localStorage.getItem('download-history')).toBe(JSON.stringify({ state: { entries: [newest, oldest] }, version: 0 }));

    useDownloadHistory.getState().clearHistory();
    expect(localStorage.getItem('download-history')).toBe('{"state":{"entries":[]},"version":0}');
  });

  it('pushes out the oldest record with the one past the limit', () => {
    const { addEntry } = useDownloadHistory.getState();
    for (let n = 0; n <= HISTORY_LIMIT; n++) {
      addEntry({ game: 'Korvash', channel: 'Beta Test Client', type: 'update', version: `${n}`, previousVersion: null });
    }
    const versions = useDownloadHistory.getState().entries.map(({ version }) => version);
    expect(versions).toHaveLength(HISTORY_LIMIT);
    expect(versions[0]).toBe(`${HISTORY_LIMIT}`);
    expect(versions.at(-1)).toBe('1');
  });

  it('reads the stored history at load', async () => {
    const stored: HistoryRecord = {
      id: 'kept',
      timestamp: '2026-01-01T00:00:00.000Z',
      game: 'Korvash',
      channel: 'Community Edition',
      type: 'install',
      version: '0.9',
      previousVersion: null,
    };
    localStorage.setItem('download-history', JSON.stringify({ state: { entries: [stored] }, version: 0 }));
    vi.resetModules();
    const { useDownloadHistory: loaded } = await import('./downloadHistoryStore');
    expect(loaded.getState().entries).toStrictEqual([stored]);
  });
});
