import { describe, expect, it } from 'vitest';
import { codeOf, itemDescriptions, itemLayers, itemName } from './runeParts';

describe('item codes', () => {
  it('put the four part numbers in the digits of one number', () => {
    expect(codeOf({ type: 3, color: 1, passive: 4, active: 1 })).toBe(3141);
  });

  it.each<[number, string, string[], string[]]>([
    [
      1111,
      "Red Ring of Dolphin's Lungs",
      ['Increases health regen by 5%', 'Increases mana by 5%', 'Replenishes 5% of your stamina on use'],
      ['regen/bg_red.png', 'types/object_ring.png', 'passives/animal_dolphin.png', 'actives/effected_lungs.png'],
    ],
    [
      3141,
      "Red Jewel of Armadillo's Lungs",
      ['Increases health regen by 11%', 'Increases armor by 11%', 'Replenishes 11% of your stamina on use'],
      ['regen/bg_red.png', 'types/object_jewel.png', 'passives/animal_armadillo.png', 'actives/effected_lungs.png'],
    ],
    [
      4471,
      "White Rune of Rabbit's Lungs",
      ['Increases stamina regen by 15%', 'Increases stamina by 15%', 'Replenishes 15% of your stamina on use'],
      ['regen/bg_white.png', 'types/object_rune.png', 'passives/animal_rabbit.png', 'actives/effected_lungs.png'],
    ],
    // No active 0: left out of the name, the descriptions and the picture.
    [
      1310,
      "Blue Ring of Dolphin's",
      ['Increases mana regen by 5%', 'Increases mana by 5%'],
      ['regen/bg_blue.png', 'types/object_ring.png', 'passives/animal_dolphin.png'],
    ],
    // Fewer digits: the missing positions read as 0, so 131 is type 1, colour 3, passive 1 and no active.
    [
      131,
      "Blue Ring of Dolphin's",
      ['Increases mana regen by 5%', 'Increases mana by 5%'],
      ['regen/bg_blue.png', 'types/object_ring.png', 'passives/animal_dolphin.png'],
    ],
    // Colour 2 and passive 3 are in no table.
    [
      2231,
      'Amulet Lungs',
      ['Replenishes 8% of your stamina on use'],
      ['types/object_amulet.png', 'actives/effected_lungs.png'],
    ],
    [4, 'Rune', [], ['types/object_rune.png']],
  ])('%i is named, described and drawn by its known parts', (code, name, descriptions, layers) => {
    expect(itemName(code)).toBe(name);
    expect(itemDescriptions(code)).toStrictEqual(descriptions);
    expect(itemLayers(code)).toStrictEqual(['vault_empty.png', ...layers]);
  });
});
