import { communityUrl } from '../community/endpoints';
import type { RuneItem } from './runeItems';

// An item is made of four parts, one from each column; each part costs points of the builder's budget.
export const RUNE_BUDGET = 15;
export const ACTIVE_SLOTS = 5;
// At least this many storage slots are drawn, empty ones filling up.
export const STORAGE_SLOTS = 5;
export const SALVAGE_VALUE = 40;

export type Column = 'type' | 'color' | 'passive' | 'active';
export const COLUMNS: readonly Column[] = ['type', 'color', 'passive', 'active'];

export interface RunePart {
  number: number;
  name: string;
  stat: string;
  cost: number;
  // The part's layer of the item picture, and the small picture of its row in the builder.
  picture: string;
  rowPicture: string;
  // With "[TYPE]" standing for the type's stat; the type has none.
  description?: string;
}

const part = (
  number: number,
  name: string,
  stat: string,
  cost: number,
  picture: string,
  rowPicture = picture,
  description?: string,
): RunePart => ({ number, name, stat, cost, picture, rowPicture, description });

export const RUNE_PARTS: Record<Column, readonly RunePart[]> = {
  type: [
    part(1, 'Ring', '5%', 0, 'types/object_ring.png'),
    part(2, 'Amulet', '8%', 2, 'types/object_amulet.png'),
    part(3, 'Jewel', '11%', 7, 'types/object_jewel.png'),
    part(4, 'Rune', '15%', 11, 'types/object_rune.png'),
  ],
  color: [
    part(1, 'Red', 'Health', 0, 'regen/bg_red.png', undefined, 'Increases health regen by [TYPE]'),
    part(3, 'Blue', 'Mana', 1, 'regen/bg_blue.png', undefined, 'Increases mana regen by [TYPE]'),
    part(4, 'White', 'Stamina', 5, 'regen/bg_white.png', undefined, 'Increases stamina regen by [TYPE]'),
  ],
  passive: [
    part(1, 'Dolphin', 'Mana', 1, 'passives/animal_dolphin.png', 'dolphin.png', 'Increases mana by [TYPE]'),
    part(2, 'Beaver', 'Gold', 0, 'passives/animal_beaver.png', 'beaver.png', 'Increases gold earned by [TYPE]'),
    part(4, 'Armadillo', 'Armor', 3, 'passives/animal_armadillo.png', 'armadillo.png', 'Increases armor by [TYPE]'),
    part(5, 'Bear', 'Health', 5, 'passives/animal_bear.png', 'bear.png', 'Increases health by [TYPE]'),
    part(7, 'Rabbit', 'Stamina', 0, 'passives/animal_rabbit.png', 'rabbit.png', 'Increases stamina by [TYPE]'),
  ],
  active: [
    part(1, 'Lungs', 'Stamina', 0, 'actives/effected_lungs.png', 'lungs.png', 'Replenishes [TYPE] of your stamina on use'),
    part(2, 'Heart', 'Health', 2, 'actives/effected_heart.png', 'heart.png', 'Replenishes [TYPE] of your health on use'),
    part(3, 'Shield', 'Shield', 2, 'actives/effected_shield.png', 'shield.png', 'Increases your armor by [TYPE] on use'),
    part(4, 'Feet', 'Speed', 5, 'actives/effected_feet.png', 'feet.png', 'Increases your speed by [TYPE] on use'),
    part(5, 'Brain', 'Mana', 1, 'actives/effected_brain.png', 'brain.png', 'Replenishes [TYPE] of your mana on use'),
    part(6, 'Dagger', 'Damage', 5, 'actives/effected_dagger.png', 'dagger.png', 'Increases your damage by [TYPE] on use'),
  ],
};

// The base layer of every item picture and the empty active slot, and the empty storage slot.
export const VAULT_EMPTY_PICTURE = 'vault_empty.png';
export const EMPTY_SLOT_PICTURE = 'empty.png';

// Item pictures are pictures of the community service.
export function runePictureUrl(path: string): string {
  return communityUrl(`/img/icons/rune-icons/${path}`);
}

export function findPart(column: Column, number: number): RunePart | undefined {
  return RUNE_PARTS[column].find((candidate) => candidate.number === number);
}

export type RuneCode = number;

export function codeOf(item: Pick<RuneItem, Column>): RuneCode {
  return item.type * 1000 + item.color * 100 + item.passive * 10 + item.active;
}

// The digits of the code's decimal text, in column order; a digit beyond the end of the text reads as 0.
function numbersOf(code: RuneCode): Record<Column, number> {
  const digits = String(code);
  const digit = (index: number) => Number(digits[index] ?? 0);
  return { type: digit(0), color: digit(1), passive: digit(2), active: digit(3) };
}

// The parts of a code that are in their tables; unknown ones are left out.
export function partsOf(code: RuneCode): Partial<Record<Column, RunePart>> {
  const numbers = numbersOf(code);
  return Object.fromEntries(COLUMNS.map((column) => [column, findPart(column, numbers[column])]));
}

// "Red Ring of Dolphin's Lungs".
export function itemName(code: RuneCode): string {
  const { type, color, passive, active } = partsOf(code);
  return [color?.name, type?.name, passive && `of ${passive.name}'s`, active?.name].filter(Boolean).join(' ');
}

// What the colour, the passive and the active do, at the strength of the type.
export function itemDescriptions(code: RuneCode): string[] {
  const { type, color, passive, active } = partsOf(code);
  return [color, passive, active].flatMap((found) =>
    found?.description ? [found.description.replace('[TYPE]', type?.stat ?? '')] : [],
  );
}

// The layers of the item picture, bottom to top.
export function itemLayers(code: RuneCode): string[] {
  const { type, color, passive, active } = partsOf(code);
  return [VAULT_EMPTY_PICTURE, ...[color, type, passive, active].flatMap((found) => (found ? [found.picture] : []))];
}
