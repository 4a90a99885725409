import { describe, expect, it } from 'vitest';
import { editionIcons } from '../assets/pictures';
import type { HistoryRecord } from '../queue/downloadHistoryStore';
import { historyBadge, historyDetail, historyIcon, historyTime, historyTitle } from './historyText';

const record = (fields: Partial<HistoryRecord>): HistoryRecord => ({
  id: 'id',
  timestamp: '2026-01-01T00:00:00.000Z',
  game: 'Korvash',
  channel: 'Community Edition',
  type: 'install',
  version: null,
  previousVersion: null,
  ...fields,
});

describe('history entry texts', () => {
  it.each<[Partial<HistoryRecord>, string, string]>([
    [{ type: 'install', version: '1.2' }, 'v1.2', 'Installed'],
    [{ type: 'install' }, 'New install', 'Installed'],
    [{ type: 'update', version: '1.2', previousVersion: '1.1' }, 'v1.1 → v1.2', 'Updated'],
    [{ type: 'update', version: '1.2' }, 'Updated to v1.2', 'Updated'],
    [{ type: 'update', previousVersion: '1.1' }, 'Updated', 'Updated'],
    [{ type: 'repair', version: '1.2', repairedFiles: ['a'] }, 'v1.2 — 1 file repaired', 'Repaired'],
    [{ type: 'repair', repairedFiles: ['a', 'b'] }, '2 files repaired', 'Repaired'],
    [{ type: 'repair', version: '1.2', repairedFiles: [] }, 'v1.2 — All files verified and up-to-date', 'Verified'],
    [{ type: 'repair' }, 'All files verified and up-to-date', 'Verified'],
    [{ type: 'uninstall', version: '1.2' }, 'v1.2 removed', 'Uninstalled'],
    [{ type: 'uninstall' }, 'Uninstalled', 'Uninstalled'],
  ])('%o reads "%s" with the badge %s', (fields, detail, badge) => {
    expect(historyDetail(record(fields))).toBe(detail);
    expect(historyBadge(record(fields))).toBe(badge);
  });

  it.each([
    [{ channel: 'Beta Test Client' }, 'Korvash — Beta Test Client', editionIcons.nightly],
    [{ channel: 'nightly', modName: 'Better Maps' }, 'Beta Test Client — Better Maps', editionIcons.nightly],
    [{ channel: 'Someone Else', modName: 'Old' }, 'Someone Else — Old', editionIcons.legacy],
  ])('%o has the title %s and its edition icon', (fields, title, icon) => {
    expect(historyTitle(record(fields))).toBe(title);
    expect(historyIcon(record(fields).channel)).toBe(icon);
  });

  const now = new Date(2026, 5, 15, 12, 0, 0);
  const ago = (ms: number) => new Date(now.getTime() - ms).toISOString();
  it.each([
    [ago(59_999), 'Just now'],
    [ago(60_000), '1m ago'],
    [ago(3_599_999), '59m ago'],
    [ago(3_600_000), '1h ago'],
    [ago(86_399_999), '23h ago'],
    [ago(86_400_000), '1d ago'],
    [ago(7 * 86_400_000 - 1), '6d ago'],
    [new Date(2026, 0, 3, 12).toISOString(), 'Jan 3'],
    [new Date(2025, 11, 24, 12).toISOString(), 'Dec 24, 2025'],
  ])('a record of %s reads %s', (timestamp, text) => {
    expect(historyTime(timestamp, now, 'en-US')).toBe(text);
  });
});
