import { describe, expect, it } from 'vitest';
import { canChoose, isComplete, pointsLeft, toggleChoice, type Choices } from './builderRules';
import { COLUMNS, RUNE_PARTS } from './runeParts';

// The names of the rows that can be chosen, column by column.
function choosable(choices: Choices) {
  return Object.fromEntries(
    COLUMNS.map((column) => [
      column,
      RUNE_PARTS[column].filter((part) => canChoose(choices, column, part.number)).map((part) => part.name),
    ]),
  );
}

const RUNE = 4;
const ARMADILLO = 4;

describe('the builder budget of 15 points', () => {
  it('disables the rows that no longer fit and enables them again when a choice is cleared', () => {
    let choices = toggleChoice({}, 'type', RUNE);
    expect(pointsLeft(choices)).toBe(4);
    expect(choosable(choices)).toStrictEqual({
      type: ['Ring', 'Amulet', 'Jewel', 'Rune'],
      color: ['Red', 'Blue'],
      passive: ['Dolphin', 'Beaver', 'Armadillo', 'Rabbit'],
      active: ['Lungs', 'Heart', 'Shield', 'Brain'],
    });

    choices = toggleChoice(choices, 'passive', ARMADILLO);
    expect(pointsLeft(choices)).toBe(1);
    expect(choosable(choices)).toStrictEqual({
      type: ['Ring', 'Amulet', 'Jewel', 'Rune'],
      color: ['Red', 'Blue'],
      passive: ['Dolphin', 'Beaver', 'Armadillo', 'Rabbit'],
      active: ['Lungs', 'Brain'],
    });

    // Clicking the chosen Rune again clears it: everything that fits beside the Armadillo comes back.
    choices = toggleChoice(choices, 'type', RUNE);
    expect(choices).toStrictEqual({ passive: ARMADILLO });
    expect(choosable(choices).color).toStrictEqual(['Red', 'Blue', 'White']);
    expect(choosable(choices).active).toStrictEqual(['Lungs', 'Heart', 'Shield', 'Feet', 'Brain', 'Dagger']);
  });

  it('replaces a choice by another row of its column only when the total still fits', () => {
    const choices: Choices = { type: RUNE, color: 3, passive: 1, active: 1 }; // 11 + 1 + 1 + 0
    expect(toggleChoice(choices, 'active', 2)).toStrictEqual({ ...choices, active: 2 }); // just 15
    expect(toggleChoice(choices, 'active', 4)).toBe(choices); // 5 points would make 18
  });

  it('is complete with four parts within the budget', () => {
    expect(isComplete({ type: 1, color: 1, passive: 1 })).toBe(false);
    expect(isComplete({ type: RUNE, color: 1, passive: 2, active: 3 })).toBe(true); // 11 + 0 + 0 + 2: 2 left
    expect(pointsLeft({ type: RUNE, color: 3, passive: 4, active: 1 })).toBe(0);
    expect(isComplete({ type: RUNE, color: 3, passive: 4, active: 1 })).toBe(true);
  });
});
