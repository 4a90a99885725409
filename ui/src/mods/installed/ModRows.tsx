import type { MouseEvent, ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Button, ButtonColor } from '../../components/Button';
import { Tooltip } from '../../components/Tooltip';
import type { InstalledMod, InstalledModFile } from '../../platform/records';
import { fileSizeText } from '../fileSize';
import { ChevronIcon, FolderIcon } from '../../components/icons/modIcons';
import { editModFile } from '../actions/editModFile';
import { moveMod } from '../actions/moveMod';
import { openModFolder } from '../actions/openModFolder';
import { removeInstalledMod, removeMap } from '../actions/removeMod';
import { toggleMapEnabled, toggleModEnabled, toggleModFile } from '../actions/toggleMod';
import { modKind } from '../modKinds';
import { countOf } from '../plural';
import { fileState, modPagePath } from './installedRows';
import '../modBadge.css';
import '../fileType.css';
import './ModRows.css';

// A control inside a clickable row does its own work and does not open the mod.
const only = (action: () => unknown) => (event: MouseEvent) => {
  event.stopPropagation();
  void action();
};

function Badge({ tone, children }: { tone: string; children: ReactNode }) {
  return <span className={`mod-badge mod-badge--${tone}`}>{children}</span>;
}

function Byline({ mod, suffix = '' }: { mod: InstalledMod; suffix?: string }) {
  if (mod.isCustom) return null;
  return (
    <div className="installed-row__byline">
      by {mod.author} · v{mod.installedVersion} · {countOf(mod.files.length, 'file')}
      {suffix}
    </div>
  );
}

function ActionButton({ tooltip, colour, onClick, children }: { tooltip: string; colour: ButtonColor; onClick: () => unknown; children: ReactNode }) {
  return (
    <Tooltip text={tooltip}>
      <span>
        <Button compact colour={colour} onClick={only(onClick)}>
          {children}
        </Button>
      </span>
    </Tooltip>
  );
}

function RowFrame({ mod, channel, kind, children }: { mod: InstalledMod; channel: string; kind: 'mod' | 'map' | 'tool'; children: ReactNode }) {
  const navigate = useNavigate();
  const page = modPagePath(mod, channel);
  return (
    <div
      className={`installed-row installed-row--${kind === 'mod' ? 'mod' : 'plain'}${page ? ' installed-row--link' : ''}`}
      data-mod-id={mod.id}
      data-kind={kind}
      onClick={page ? () => navigate(page) : undefined}
    >
      {children}
    </div>
  );
}

interface ModRowProps {
  profile: string;
  channel: string;
  mod: InstalledMod;
  first: boolean;
  last: boolean;
  expanded: boolean;
  onToggleExpanded: (modId: string) => void;
}

export function ModRow({ profile, channel, mod, first, last, expanded, onToggleExpanded }: ModRowProps) {
  const files = fileState(mod);
  return (
    <RowFrame mod={mod} channel={channel} kind="mod">
      <div className="installed-row__order">
        <span className="installed-row__number">{mod.loadOrder}</span>
        {/* The spans take the pointer while the buttons are disabled, so the tooltips still show. */}
        <Tooltip text="Move up (load earlier)">
          <span>
            <button type="button" className="installed-row__move" aria-label="Move up" disabled={first} onClick={only(() => moveMod(profile, mod.id, 'up'))}>
              ▲
            </button>
          </span>
        </Tooltip>
        <Tooltip text="Move down (load later)">
          <span>
            <button type="button" className="installed-row__move" aria-label="Move down" disabled={last} onClick={only(() => moveMod(profile, mod.id, 'down'))}>
              ▼
            </button>
          </span>
        </Tooltip>
      </div>
      <div className="installed-row__mod">
        {files.count > 1 ? (
          <Tooltip text={expanded ? 'Collapse files' : 'Expand files'}>
            <button
              type="button"
              className={expanded ? 'installed-row__expand installed-row__expand--open' : 'installed-row__expand'}
              aria-label={expanded ? 'Collapse files' : 'Expand files'}
              aria-expanded={expanded}
              onClick={only(() => onToggleExpanded(mod.id))}
            >
              <ChevronIcon />
            </button>
          </Tooltip>
        ) : (
          // Holds the arrow's place, so that the names of the list stand in one column.
          <span className="installed-row__expand-space" aria-hidden="true" />
        )}
        <div className="installed-row__text">
          <div className="installed-row__name">
            <span className="installed-row__title">{mod.name}</span>
            {mod.isCustom && <Badge tone="imported">Imported</Badge>}
            {files.count > 1 && <Badge tone="group">Mod Group</Badge>}
            {files.partial && <Badge tone="partial">Partial</Badge>}
          </div>
          <Byline mod={mod} suffix={files.partial ? ` (${files.enabled} enabled)` : ''} />
        </div>
      </div>
      <div className="installed-row__actions">
        <ActionButton
          tooltip={files.all ? 'Disable all files' : 'Enable all files'}
          colour={files.any ? ButtonColor.GREEN : ButtonColor.GRAY}
          onClick={() => toggleModEnabled(profile, mod)}
        >
          {files.any ? 'Enabled' : 'Disabled'}
        </ActionButton>
        <ActionButton tooltip="Remove mod" colour={ButtonColor.RED} onClick={() => removeInstalledMod(profile, mod)}>
          Remove
        </ActionButton>
      </div>
    </RowFrame>
  );
}

// One file of a mod: shared with the browse list's expanded rows. Only a load-ordered mod's files are
// deployed one by one: a map goes into the game folder whole, a tool never.
export function ModFileRow({ profile, mod, file }: { profile: string; mod: InstalledMod; file: InstalledModFile }) {
  const kind = file.type === 'k7z' || file.type === 'xml' ? file.type : 'other';
  return (
    <div className={file.enabled ? 'mod-file-row' : 'mod-file-row mod-file-row--off'} data-file={file.filename}>
      {file.type === 'xml' ? (
        <Tooltip text="Click to edit">
          <button type="button" className="mod-file-row__name mod-file-row__name--edit" onClick={only(() => editModFile(profile, mod, file))}>
            {file.filename}
          </button>
        </Tooltip>
      ) : (
        <span className="mod-file-row__name">{file.filename}</span>
      )}
      <span className={`mod-file-row__type mod-file-row__type--${kind}`}>{file.type}</span>
      {file.size > 0 && <span className="mod-file-row__size">{fileSizeText(file.size)}</span>}
      {modKind(mod) === 'load-ordered' && (
        <Tooltip text={file.enabled ? 'Disable this file' : 'Enable this file'}>
          <button
            type="button"
            role="switch"
            aria-checked={file.enabled}
            aria-label={`${file.filename} enabled`}
            className={file.enabled ? 'mod-switch mod-switch--on' : 'mod-switch'}
            onClick={only(() => toggleModFile(profile, mod, file))}
          >
            <span className="mod-switch__knob" />
            {file.enabled ? 'On' : 'Off'}
          </button>
        </Tooltip>
      )}
    </div>
  );
}

// A map or a tool: no load order, and actions of its own.
function PlainRow({ mod, channel, kind, badge, children }: { mod: InstalledMod; channel: string; kind: 'map' | 'tool'; badge?: ReactNode; children: ReactNode }) {
  return (
    <RowFrame mod={mod} channel={channel} kind={kind}>
      <div className="installed-row__text">
        <div className="installed-row__name">
          <span className="installed-row__title">{mod.name}</span>
          {badge}
        </div>
        <Byline mod={mod} />
      </div>
      <div className="installed-row__actions">{children}</div>
    </RowFrame>
  );
}

export function MapRow({ profile, channel, mod }: { profile: string; channel: string; mod: InstalledMod }) {
  return (
    <PlainRow mod={mod} channel={channel} kind="map">
      <ActionButton
        tooltip={mod.enabled ? 'Disable map' : 'Enable map'}
        colour={mod.enabled ? ButtonColor.GREEN : ButtonColor.GRAY}
        onClick={() => toggleMapEnabled(profile, mod)}
      >
        {mod.enabled ? 'Enabled' : 'Disabled'}
      </ActionButton>
      <ActionButton tooltip="Remove map" colour={ButtonColor.RED} onClick={() => removeMap(profile, mod)}>
        Remove
      </ActionButton>
    </PlainRow>
  );
}

export function ToolRow({ profile, channel, mod }: { profile: string; channel: string; mod: InstalledMod }) {
  return (
    <PlainRow mod={mod} channel={channel} kind="tool" badge={<Badge tone="tool">Tool</Badge>}>
      <ActionButton tooltip="Open mod folder" colour={ButtonColor.BLUE} onClick={() => openModFolder(profile, mod.id)}>
        <FolderIcon /> Open Folder
      </ActionButton>
      <ActionButton tooltip="Remove mod" colour={ButtonColor.RED} onClick={() => removeInstalledMod(profile, mod)}>
        Remove
      </ActionButton>
    </PlainRow>
  );
}

export function HeadingRow({ columns }: { columns: readonly string[] }) {
  return (
    <div className={columns.length === 3 ? 'installed-heading installed-heading--mods' : 'installed-heading'}>
      {columns.map((column) => (
        <span key={column}>{column}</span>
      ))}
    </div>
  );
}
