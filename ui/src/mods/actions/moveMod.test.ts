import { describe, expect, it } from 'vitest';
import { ErrorDialog } from '../../dialogs/ErrorDialog';
import { fakeModCore, installedMod, playModTests } from '../../test/fakeModCore';
import { dialogViews, given, mods, P } from '../../test/modActionFixtures';
import { installedMods } from '../installedModsStore';
import { moveMod } from './moveMod';

const dialogs = playModTests();

describe('moving a mod', () => {
  const three = () => [installedMod('a', { loadOrder: 1 }), installedMod('b', { loadOrder: 2 }), installedMod('c', { loadOrder: 3, enabled: false })];
  const order = () => mods().map(({ id, loadOrder }) => `${id}${loadOrder}`);

  it('swaps with the neighbour in the list and in the game folder; the ends do not move', async () => {
    given(...three());
    const core = fakeModCore();
    await moveMod(P, 'a', 'down');
    expect(core.sent).toStrictEqual([
      ['reorder_mod', { profile: P, modId: 'a', oldLoadOrder: 1, newLoadOrder: 2 }],
      ['reorder_mod', { profile: P, modId: 'b', oldLoadOrder: 2, newLoadOrder: 1 }],
      ['save_mod_manifest', { profile: P, manifest: installedMods().toManifest(P) }],
    ]);
    expect(order()).toStrictEqual(['a2', 'b1', 'c3']);
    await moveMod(P, 'b', 'up');
    await moveMod(P, 'c', 'down');
    expect(core.sent).toHaveLength(3);
  });

  it('undoes the first rename on disk when the second fails', async () => {
    given(...three());
    const core = fakeModCore({ reorder_mod: ({ modId }) => {
      if (modId === 'c') throw 'Failed to rename';
    } });
    await moveMod(P, 'b', 'down');
    expect(core.sent).toStrictEqual([
      ['reorder_mod', { profile: P, modId: 'b', oldLoadOrder: 2, newLoadOrder: 3 }],
      ['reorder_mod', { profile: P, modId: 'c', oldLoadOrder: 3, newLoadOrder: 2 }],
      ['reorder_mod', { profile: P, modId: 'b', oldLoadOrder: 3, newLoadOrder: 2 }],
    ]);
    expect(order()).toStrictEqual(['a1', 'b2', 'c3']);
    expect(dialogViews(dialogs.opened)).toStrictEqual([ErrorDialog]);
  });
});
