import type { CatalogueMod } from '../../community/endpoints';
import { Button, ButtonColor } from '../../dialogs/Button';
import { Tooltip } from '../../dialogs/Tooltip';
import type { InstalledMod } from '../../platform/records';
import { FolderIcon } from './icons';
import { openFolder, removeInstalled, startInstall, toggleWhole } from './actions';
import { enablingOf, passesToolTest } from './installed';

interface CatalogueItemActionsProps {
  variant: 'row' | 'card';
  item: CatalogueMod;
  installed: InstalledMod | undefined;
  profile: string;
  pending: ReadonlySet<number>;
  setPending: (update: (pending: ReadonlySet<number>) => ReadonlySet<number>) => void;
}

const ENABLING_COLOURS = { Enabled: ButtonColor.GREEN, Partial: ButtonColor.YELLOW, Disabled: ButtonColor.GRAY } as const;

// What a catalogue item offers in the list and in the grid: install it, or manage the installed mod.
export function CatalogueItemActions({ variant, item, installed, profile, pending, setPending }: CatalogueItemActionsProps) {
  const card = variant === 'card';
  if (!installed) {
    const waiting = pending.has(item.id);
    const install = (
      <Button colour={ButtonColor.GREEN} compact disabled={waiting} onClick={() => void startInstall(profile, item, setPending)}>
        {waiting ? (card ? '...' : 'Installing...') : 'Install'}
      </Button>
    );
    return card ? <Tooltip text="Install mod">{install}</Tooltip> : install;
  }
  const remove = (
    <Button colour={ButtonColor.RED} compact onClick={() => void removeInstalled(profile, installed)}>
      Remove
    </Button>
  );
  if (passesToolTest(installed.files)) {
    return (
      <>
        <Tooltip text="Open mod folder">
          <Button colour={ButtonColor.GRAY} compact onClick={() => void openFolder(profile, installed)}>
            <FolderIcon /> {card ? 'Folder' : 'Open Folder'}
          </Button>
        </Tooltip>
        {card ? <Tooltip text="Remove mod">{remove}</Tooltip> : remove}
      </>
    );
  }
  const enabling = enablingOf(installed.files);
  const label = card ? (installed.enabled ? 'Enabled' : 'Disabled') : enabling;
  const tooltip = card ? (installed.enabled ? 'Disable mod' : 'Enable mod') : enabling === 'Enabled' ? 'Disable all files' : 'Enable all files';
  return (
    <>
      <Tooltip text={tooltip}>
        <Button colour={ENABLING_COLOURS[label]} compact onClick={() => void toggleWhole(profile, installed)}>
          {label}
        </Button>
      </Tooltip>
      {card ? <Tooltip text="Remove mod">{remove}</Tooltip> : remove}
    </>
  );
}
