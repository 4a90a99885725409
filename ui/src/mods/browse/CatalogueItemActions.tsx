import type { CatalogueMod } from './modQueries';
import { Button, ButtonColor } from '../../components/Button';
import { Tooltip } from '../../components/Tooltip';
import type { InstalledMod } from '../../platform/records';
import { FolderIcon } from '../../components/icons/modIcons';
import { fileState } from '../installed/installedRows';
import { openModFolder } from '../actions/openModFolder';
import { removeInstalledMod } from '../actions/removeMod';
import { toggleModEnabled } from '../actions/toggleMod';
import { passesToolTest } from '../modKinds';

interface CatalogueItemActionsProps {
  variant: 'row' | 'card';
  item: CatalogueMod;
  installed: InstalledMod | undefined;
  profile: string;
  pending: ReadonlySet<number>;
  install: (catalogueId: number) => void;
}

// "Enabled" when every file is, "Partial" when some are, else "Disabled".
export function enablingText(mod: InstalledMod): 'Enabled' | 'Partial' | 'Disabled' {
  const files = fileState(mod);
  return files.all ? 'Enabled' : files.partial ? 'Partial' : 'Disabled';
}
export const ENABLING_COLOURS = { Enabled: ButtonColor.GREEN, Partial: ButtonColor.YELLOW, Disabled: ButtonColor.GRAY } as const;

const ROW_TOGGLE_TOOLTIPS = { Enabled: 'Disable all files', Partial: 'Enable all files', Disabled: 'Enable all files' } as const;
const CARD_TOGGLE_TOOLTIPS = { Enabled: 'Disable mod', Partial: 'Enable all files', Disabled: 'Enable mod' } as const;

// A button with its tooltip; the span takes the pointer even while the button is disabled.
function WithTooltip({ text, children }: { text: string | undefined; children: React.ReactElement }) {
  return text ? (
    <Tooltip text={text}>
      <span>{children}</span>
    </Tooltip>
  ) : (
    children
  );
}

// What a catalogue item offers in the list and in the grid: install it, or manage the installed mod.
export function CatalogueItemActions({ variant, item, installed, profile, pending, install }: CatalogueItemActionsProps) {
  const card = variant === 'card';
  if (!installed) {
    const waiting = pending.has(item.id);
    return (
      <WithTooltip text={card ? 'Install mod' : undefined}>
        <Button colour={ButtonColor.GREEN} compact disabled={waiting} onClick={() => install(item.id)}>
          {waiting ? (card ? '...' : 'Installing...') : 'Install'}
        </Button>
      </WithTooltip>
    );
  }
  const remove = (
    <WithTooltip text={card ? 'Remove mod' : undefined}>
      <Button colour={ButtonColor.RED} compact onClick={() => void removeInstalledMod(profile, installed)}>
        Remove
      </Button>
    </WithTooltip>
  );
  if (passesToolTest(installed.files)) {
    return (
      <>
        <WithTooltip text="Open mod folder">
          <Button colour={ButtonColor.GRAY} compact onClick={() => void openModFolder(profile, installed.id)}>
            <FolderIcon /> {card ? 'Folder' : 'Open Folder'}
          </Button>
        </WithTooltip>
        {remove}
      </>
    );
  }
  // The toggle goes by the files, so the label and the tooltip do too: a partly enabled mod gets its
  // remaining files enabled.
  const enabling = enablingText(installed);
  const tooltip = (card ? CARD_TOGGLE_TOOLTIPS : ROW_TOGGLE_TOOLTIPS)[enabling];
  return (
    <>
      <WithTooltip text={tooltip}>
        <Button colour={ENABLING_COLOURS[enabling]} compact onClick={() => void toggleModEnabled(profile, installed)}>
          {enabling}
        </Button>
      </WithTooltip>
      {remove}
    </>
  );
}
