import { reorderMod } from '../../platform/commands';
import { installedMods } from '../installedModsStore';
import { modsByKind, type LoadOrderMove } from '../modKinds';
import { saveMods } from './saveMods';
import { shown } from './shown';

export type MoveDirection = 'up' | 'down';

// Renames deployed mods one after another, then runs `next`. When a rename or `next` fails, the renames
// made are undone, so the game folder keeps the order it had.
export async function withLoadOrderMoves(profile: string, moves: readonly LoadOrderMove[], next: () => Promise<unknown>): Promise<void> {
  const done: LoadOrderMove[] = [];
  try {
    for (const move of moves) {
      await reorderMod(profile, move.modId, move.oldLoadOrder, move.newLoadOrder);
      done.push(move);
    }
    await next();
  } catch (error) {
    for (const move of done.reverse()) {
      await reorderMod(profile, move.modId, move.newLoadOrder, move.oldLoadOrder).catch((failure: unknown) =>
        console.error('Failed to undo a load order change:', failure),
      );
    }
    throw error;
  }
}

// Swaps a load-ordered mod with its neighbour. On a failure the game folder and the list keep the order
// they had.
export function moveMod(profile: string, modId: string, direction: MoveDirection): Promise<void> {
  const ordered = modsByKind(installedMods().getMods(profile)).loadOrdered;
  const index = ordered.findIndex((mod) => mod.id === modId);
  const other = direction === 'up' ? index - 1 : index + 1;
  if (index < 0 || other < 0 || other >= ordered.length) return Promise.resolve();
  const moved = ordered[index]!;
  const neighbour = ordered[other]!;
  const before = ordered.map((mod) => mod.id);
  const swapped = [...before];
  [swapped[index], swapped[other]] = [swapped[other]!, swapped[index]!];
  installedMods().reorderMods(profile, swapped);

  const renames = [
    { modId: moved.id, oldLoadOrder: moved.loadOrder, newLoadOrder: neighbour.loadOrder },
    { modId: neighbour.id, oldLoadOrder: neighbour.loadOrder, newLoadOrder: moved.loadOrder },
  ];
  return shown(async () => {
    try {
      await withLoadOrderMoves(profile, renames, () => saveMods(profile));
    } catch (error) {
      installedMods().reorderMods(profile, before);
      throw error;
    }
  });
}
