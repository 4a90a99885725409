import { Button, ButtonColor } from '../../components/Button';
import { Spinner } from '../../components/Spinner';
import { Tooltip } from '../../components/Tooltip';
import type { ScannedModFile } from '../../platform/records';
import { InfoIcon } from '../../components/icons/queueIcons';
import { countOf } from '../plural';
import './ImportPanel.css';

export const IMPORT_HINT =
  'Scan your game folder for unmanaged mods that are able to be imported and managed by the launcher. Unmanaged local mods will continue to work as normal and be unaffected if you choose not to import them.';

export function ImportBar({ scanning, nothingFound, onScan }: { scanning: boolean; nothingFound: boolean; onScan: () => void }) {
  return (
    <div className="import-bar">
      <Button compact colour={ButtonColor.BLUE} disabled={scanning} onClick={onScan}>
        {scanning ? (
          <>
            <Spinner size={12} /> Scanning...
          </>
        ) : (
          'Import from Game Folder'
        )}
      </Button>
      <Tooltip text={IMPORT_HINT}>
        <span className="import-bar__info" aria-label="About importing">
          <InfoIcon size={16} />
        </span>
      </Tooltip>
      {nothingFound && <span className="import-bar__none">No local mods found.</span>}
    </div>
  );
}

interface ImportPanelProps {
  candidates: ScannedModFile[];
  ticked: ReadonlySet<string>;
  groupName: string;
  importing: boolean;
  onTick: (filename: string) => void;
  onGroupName: (name: string) => void;
  onImport: () => void;
  onCancel: () => void;
}

export function ImportPanel({ candidates, ticked, groupName, importing, onTick, onGroupName, onImport, onCancel }: ImportPanelProps) {
  return (
    <section className="import-panel" aria-label="Import Mods from Game Folder">
      <div className="import-panel__header">
        <h3 className="import-panel__title">Import Mods from Game Folder</h3>
        <Button compact colour={ButtonColor.GRAY} onClick={onCancel}>
          Cancel
        </Button>
      </div>
      <input
        className="import-panel__group"
        type="text"
        placeholder="Group name (optional)"
        value={groupName}
        onChange={(event) => onGroupName(event.target.value)}
      />
      <p className="import-panel__hint">Select the .k7z files you want to import. Multiple files will be grouped into one mod.</p>
      <div className="import-panel__files">
        {candidates.map(({ filename, size }) => (
          <label key={filename} className="import-panel__file">
            <input type="checkbox" checked={ticked.has(filename)} onChange={() => onTick(filename)} />
            <span className="import-panel__name">{filename}</span>
            <span className="import-panel__size">{(size / 1024).toFixed(1)} KB</span>
          </label>
        ))}
      </div>
      <Button colour={ButtonColor.GREEN} disabled={ticked.size === 0 || importing} onClick={onImport}>
        {importing ? 'Importing...' : `Import ${countOf(ticked.size, 'file')}`}
      </Button>
    </section>
  );
}
