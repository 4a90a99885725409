import { useCallback, useMemo, useState } from 'react';
import { channelOfProfile } from '../../editions/channels';
import type { ScannedModFile } from '../../platform/records';
import { showError } from '../../queue/showError';
import { EmptyBoxIcon } from '../../components/icons/modIcons';
import { useModsOf } from '../installedModsStore';
import { importFromGameFolder, scanForImport } from '../modImport';
import { useEnsuredModList } from '../modList';
import { useExpandedMods, type ExpandedMods } from '../useExpandedMods';
import { ImportBar, ImportPanel } from './ImportPanel';
import { installedRows, type InstalledRow } from './installedRows';
import { HeadingRow, MapRow, ModFileRow, ModRow, ToolRow } from './ModRows';
import { useVirtualRows } from './useVirtualRows';
import './InstalledModsView.css';

interface ImportState {
  candidates: ScannedModFile[];
  ticked: ReadonlySet<string>;
  groupName: string;
}

function useImport(profile: string) {
  const [scanning, setScanning] = useState(false);
  const [nothingFound, setNothingFound] = useState(false);
  const [panel, setPanel] = useState<ImportState | null>(null);
  const [importing, setImporting] = useState(false);

  const scan = async () => {
    setScanning(true);
    setNothingFound(false);
    try {
      const candidates = await scanForImport(profile);
      if (candidates.length === 0) setNothingFound(true);
      else setPanel({ candidates, ticked: new Set(), groupName: '' });
    } catch (error) {
      void showError(error);
    } finally {
      setScanning(false);
    }
  };
  const tick = (filename: string) =>
    setPanel((open) => {
      if (!open) return open;
      const ticked = new Set(open.ticked);
      if (!ticked.delete(filename)) ticked.add(filename);
      return { ...open, ticked };
    });
  const runImport = async () => {
    if (!panel || panel.ticked.size === 0) return;
    setImporting(true);
    try {
      const ticked = panel.candidates.map(({ filename }) => filename).filter((name) => panel.ticked.has(name));
      await importFromGameFolder(profile, ticked, panel.groupName);
      setPanel(null);
    } catch (error) {
      void showError(error);
    } finally {
      setImporting(false);
    }
  };
  return {
    scanning,
    nothingFound,
    panel,
    importing,
    scan,
    tick,
    runImport,
    setGroupName: (groupName: string) => setPanel((open) => open && { ...open, groupName }),
    cancel: () => setPanel(null),
  };
}

function Row({ row, profile, channel, expanded }: { row: InstalledRow; profile: string; channel: string; expanded: ExpandedMods }) {
  switch (row.kind) {
    case 'heading':
      return <HeadingRow columns={row.columns} />;
    case 'mod':
      return (
        <ModRow profile={profile} channel={channel} mod={row.mod} first={row.first} last={row.last} expanded={row.expanded} onToggleExpanded={expanded.toggle} />
      );
    case 'file':
      return (
        <div className="installed-row__files">
          <ModFileRow profile={profile} mod={row.mod} file={row.file} />
        </div>
      );
    case 'map':
      return <MapRow profile={profile} channel={channel} mod={row.mod} />;
    case 'tool':
      return <ToolRow profile={profile} channel={channel} mod={row.mod} />;
  }
}

function InstalledList({ rows, profile, channel, expanded }: { rows: InstalledRow[]; profile: string; channel: string; expanded: ExpandedMods }) {
  const key = useCallback((index: number) => rows[index]!.key, [rows]);
  const { listRef, virtualizer, scrollMargin } = useVirtualRows(rows.length, key);
  return (
    <div ref={listRef} className="installed-list" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <div
          key={item.key}
          ref={virtualizer.measureElement}
          data-index={item.index}
          className="installed-list__item"
          style={{ transform: `translateY(${item.start - scrollMargin}px)` }}
        >
          <Row row={rows[item.index]!} profile={profile} channel={channel} expanded={expanded} />
        </div>
      ))}
    </div>
  );
}

// The Mods tab's "Installed" sub-tab. `expanded` is the tab's set of open mod rows, shared with its
// browse list; without it the view keeps its own.
export function InstalledModsView({ profile, expanded }: { profile: string; expanded?: ExpandedMods }) {
  useEnsuredModList(profile);
  const mods = useModsOf(profile);
  const ownExpanded = useExpandedMods();
  const open = expanded ?? ownExpanded;
  const channel = channelOfProfile(profile) ?? 'stable';
  const importer = useImport(profile);
  const rows = useMemo(() => installedRows(mods, open.ids), [mods, open.ids]);

  if (importer.panel) {
    return (
      <div className="installed-view">
        <ImportPanel
          {...importer.panel}
          importing={importer.importing}
          onTick={importer.tick}
          onGroupName={importer.setGroupName}
          onImport={() => void importer.runImport()}
          onCancel={importer.cancel}
        />
      </div>
    );
  }
  return (
    <div className="installed-view">
      <ImportBar scanning={importer.scanning} nothingFound={importer.nothingFound} onScan={() => void importer.scan()} />
      {mods.length === 0 ? (
        <div className="installed-view__empty">
          <EmptyBoxIcon />
          <p>No mods installed yet. Browse and install mods from the Browse tab, or import existing mods from your game folder.</p>
        </div>
      ) : (
        <InstalledList rows={rows} profile={profile} channel={channel} expanded={open} />
      )}
    </div>
  );
}
