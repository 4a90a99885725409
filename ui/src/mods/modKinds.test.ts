import { describe, expect, it } from 'vitest';
import { installedMod, modFile } from '../test/fakeModCore';
import { loadOrderMoves, modKind, modsByKind, nextLoadOrder, passesToolTest, renumberedAfterRemoval } from './modKinds';

const files = (...names: string[]) => names.map((name) => modFile(name));

describe('mod kinds', () => {
  it.each([
    { names: [], tool: false },
    { names: ['a.k7z'], tool: false },
    { names: ['a.xml', 'b.txt'], tool: true },
    { names: ['a.xml', 'b.k7z'], tool: false },
  ])('files $names pass the tool test: $tool', ({ names, tool }) => {
    expect(passesToolTest(files(...names))).toBe(tool);
  });

  it('a map is a map whatever its files; without archives a mod is a tool', () => {
    expect(modKind(installedMod('m', { isMap: true, files: files('a.xml') }))).toBe('map');
    expect(modKind(installedMod('t', { files: files('a.xml') }))).toBe('tool');
    expect(modKind(installedMod('o', { files: files('a.k7z', 'a.xml') }))).toBe('load-ordered');
  });

  it('the next load order follows the highest of the mods that are not maps', () => {
    expect(nextLoadOrder([])).toBe(1);
    expect(nextLoadOrder([installedMod('a', { loadOrder: 3 }), installedMod('m', { isMap: true, loadOrder: 9 })])).toBe(4);
    expect(nextLoadOrder([installedMod('t', { files: files('a.xml'), loadOrder: 0 })])).toBe(1);
  });

  it('groups mods by kind, the load-ordered ones by load order', () => {
    const mods = [
      installedMod('b', { loadOrder: 2 }),
      installedMod('map', { isMap: true, loadOrder: 0 }),
      installedMod('a', { loadOrder: 1 }),
      installedMod('tool', { files: files('x.xml'), loadOrder: 0 }),
    ];
    const { loadOrdered, maps, tools } = modsByKind(mods);
    expect([loadOrdered, maps, tools].map((group) => group.map(({ id }) => id))).toStrictEqual([['a', 'b'], ['map'], ['tool']]);
  });
});

describe('renumbering after a removal', () => {
  const four = [
    installedMod('one', { loadOrder: 1 }),
    installedMod('two', { loadOrder: 2 }),
    installedMod('three', { loadOrder: 3 }),
    installedMod('four', { loadOrder: 4, enabled: false }),
    installedMod('map', { isMap: true, loadOrder: 0 }),
  ];

  it('closes the gap and renames only the deployed mods that moved, in list order', () => {
    const after = renumberedAfterRemoval(four, four[1]!);
    expect(after.map(({ id, loadOrder }) => [id, loadOrder])).toStrictEqual([
      ['one', 1],
      ['three', 2],
      ['four', 3],
      ['map', 0],
    ]);
    // The disabled mod has no names in the game folder to change.
    expect(loadOrderMoves(four, after)).toStrictEqual([{ modId: 'three', oldLoadOrder: 3, newLoadOrder: 2 }]);
  });

  it('of a map or a tool leaves the load orders alone', () => {
    const withGap = [installedMod('a', { loadOrder: 2 }), ...four.slice(4)];
    expect(renumberedAfterRemoval(withGap, withGap[1]!)).toStrictEqual([withGap[0]]);
  });
});
