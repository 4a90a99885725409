import { COLUMNS, findPart, RUNE_BUDGET, type Column } from './runeParts';

// The part number chosen in each column, when one is.
export type Choices = Partial<Record<Column, number>>;

function totalCost(choices: Choices): number {
  return COLUMNS.reduce((sum, column) => {
    const number = choices[column];
    return sum + (number === undefined ? 0 : (findPart(column, number)?.cost ?? 0));
  }, 0);
}

export function pointsLeft(choices: Choices): number {
  return RUNE_BUDGET - totalCost(choices);
}

// A row can be chosen when the parts stay within the budget with it in place of its column's choice;
// the current choice can always be clicked, which clears it.
export function canChoose(choices: Choices, column: Column, number: number): boolean {
  if (choices[column] === number) return true;
  return totalCost({ ...choices, [column]: number }) <= RUNE_BUDGET;
}

export function toggleChoice(choices: Choices, column: Column, number: number): Choices {
  if (choices[column] === number) {
    const { [column]: _cleared, ...rest } = choices;
    return rest;
  }
  return canChoose(choices, column, number) ? { ...choices, [column]: number } : choices;
}

export function isComplete(choices: Choices): choices is Record<Column, number> {
  return COLUMNS.every((column) => choices[column] !== undefined) && pointsLeft(choices) >= 0;
}
