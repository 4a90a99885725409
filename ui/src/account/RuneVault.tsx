import { useEffect, useState } from 'react';
import { useAuthStore } from '../community/authStore';
import { activateItem, deleteActiveItem, salvageItem, useVaultItems, type VaultItem } from './runeItems';
import { Button, ButtonColor } from '../components/Button';
import { confirmAction } from '../dialogs/confirm';
import { Tooltip } from '../components/Tooltip';
import { ItemPicture, RunePicture } from './ItemPicture';
import {
  ACTIVE_SLOTS,
  EMPTY_SLOT_PICTURE,
  itemDescriptions,
  itemName,
  SALVAGE_VALUE,
  STORAGE_SLOTS,
  VAULT_EMPTY_PICTURE,
} from './runeParts';
import './RuneVault.css';

const SLOT_SIZE = 56;

interface VaultAction {
  title: string;
  message(name: string): string;
  label: string;
  colour: ButtonColor;
  request(token: string, itemId: number): Promise<void>;
}

const ACTIVATE: VaultAction = {
  title: 'Activate Item',
  message: (name) => `Are you sure you want to activate ${name}? Once activated, it will expire in 30 days.`,
  label: 'Activate',
  colour: ButtonColor.YELLOW,
  request: activateItem,
};

const SALVAGE: VaultAction = {
  title: 'Salvage Item',
  message: (name) => `Are you sure you want to salvage ${name} for ${SALVAGE_VALUE}g? This cannot be undone.`,
  label: 'Salvage',
  colour: ButtonColor.RED,
  request: salvageItem,
};

const DELETE: VaultAction = {
  title: 'Delete Item',
  message: (name) => `Are you sure you want to delete ${name}? This cannot be undone.`,
  label: 'Delete',
  colour: ButtonColor.RED,
  request: deleteActiveItem,
};

function slotTooltip(item: VaultItem, stored: boolean): string {
  const lines = [itemName(item.code), ...itemDescriptions(item.code)];
  if (stored) lines.push(`Salvage: ${SALVAGE_VALUE}g`);
  return lines.join('\n');
}

interface SlotsProps {
  items: VaultItem[];
  stored: boolean;
  selected: number | null;
  onSelect(id: number | null): void;
}

function Slots({ items, stored, selected, onSelect }: SlotsProps) {
  const empty = Math.max(0, (stored ? STORAGE_SLOTS : ACTIVE_SLOTS) - items.length);
  const emptyPicture = stored ? EMPTY_SLOT_PICTURE : VAULT_EMPTY_PICTURE;
  return (
    <div className="vault-slots">
      {items.map((item) => (
        <Tooltip key={item.id} text={slotTooltip(item, stored)}>
          <button
            type="button"
            className={item.id === selected ? 'vault-slot vault-slot--selected' : 'vault-slot'}
            aria-label={itemName(item.code)}
            aria-pressed={item.id === selected}
            onClick={() => onSelect(item.id === selected ? null : item.id)}
          >
            <ItemPicture code={item.code} size={SLOT_SIZE} />
          </button>
        </Tooltip>
      ))}
      {Array.from({ length: empty }, (_, index) => (
        <span key={index} className="vault-slot vault-slot--empty">
          <RunePicture path={emptyPicture} size={SLOT_SIZE} />
        </span>
      ))}
    </div>
  );
}

const nameOf = (items: VaultItem[], id: number) => {
  const item = items.find((candidate) => candidate.id === id);
  return item ? itemName(item.code) : 'this item';
};

// The player's active and stored items, with activation, salvage and deletion.
export function RuneVault({ refreshCount, onGoldChanged }: { refreshCount: number; onGoldChanged(): void }) {
  const { activeItems, storedItems, fetchActive, fetchStored } = useVaultItems();
  const [selectedActive, setSelectedActive] = useState<number | null>(null);
  const [selectedStored, setSelectedStored] = useState<number | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    void fetchActive();
    void fetchStored();
  }, [refreshCount, fetchActive, fetchStored]);

  // Confirmed, sent with the player's token, and followed by `afterwards` when the service took it.
  async function run(action: VaultAction, items: VaultItem[], id: number, afterwards: () => void) {
    if (!(await confirmAction(action.title, action.message(nameOf(items, id)), action.label, action.colour))) return;
    const token = useAuthStore.getState().authToken;
    if (!token) return;
    setBusy(true);
    try {
      await action.request(token, id);
      afterwards();
    } catch {
      // Nothing changed; the player can try again.
    } finally {
      setBusy(false);
    }
  }

  const activate = (id: number) =>
    run(ACTIVATE, storedItems, id, () => {
      setSelectedStored(null);
      void fetchActive();
      void fetchStored();
    });
  const salvage = (id: number) =>
    run(SALVAGE, storedItems, id, () => {
      setSelectedStored(null);
      onGoldChanged();
      void fetchStored();
    });
  const remove = (id: number) =>
    run(DELETE, activeItems, id, () => {
      setSelectedActive(null);
      void fetchActive();
    });

  return (
    <div className="rune-vault">
      <section className="vault-section">
        <h3 className="vault-section__title">
          Active Items ({activeItems.length} / {ACTIVE_SLOTS})
        </h3>
        <Slots items={activeItems} stored={false} selected={selectedActive} onSelect={setSelectedActive} />
        {selectedActive !== null && (
          <div className="vault-actions">
            <span className="vault-actions__name">{nameOf(activeItems, selectedActive)}</span>
            <Button colour={ButtonColor.RED} compact disabled={busy} onClick={() => void remove(selectedActive)}>
              Delete
            </Button>
          </div>
        )}
      </section>
      <section className="vault-section">
        <h3 className="vault-section__title">Item Storage ({storedItems.length})</h3>
        <Slots items={storedItems} stored selected={selectedStored} onSelect={setSelectedStored} />
        {selectedStored !== null && (
          <div className="vault-actions">
            <span className="vault-actions__name">{nameOf(storedItems, selectedStored)}</span>
            <Button colour={ButtonColor.YELLOW} compact disabled={busy} onClick={() => void activate(selectedStored)}>
              Activate
            </Button>
            <Button colour={ButtonColor.RED} compact disabled={busy} onClick={() => void salvage(selectedStored)}>
              Salvage ({SALVAGE_VALUE}g)
            </Button>
          </div>
        )}
      </section>
    </div>
  );
}
