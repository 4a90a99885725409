import type { InstalledMod, InstalledModFile } from '../platform/records';

export type ModKind = 'map' | 'tool' | 'load-ordered';

// Tools are packages without any game archive: there is nothing to load in an order, so they are never
// deployed as a whole.
export function passesToolTest(files: readonly Pick<InstalledModFile, 'type'>[]): boolean {
  return files.length > 0 && files.every(({ type }) => type !== 'k7z');
}

export function modKind(mod: Pick<InstalledMod, 'isMap' | 'files'>): ModKind {
  if (mod.isMap) return 'map';
  return passesToolTest(mod.files) ? 'tool' : 'load-ordered';
}

export const isMapTagged = (tags: readonly { slug: string }[]) => tags.some(({ slug }) => slug === 'maps');

// One past the highest load order of the edition's mods that are not maps.
export function nextLoadOrder(mods: readonly InstalledMod[]): number {
  return mods.reduce((highest, mod) => (mod.isMap ? highest : Math.max(highest, mod.loadOrder)), 0) + 1;
}

export interface ModsByKind {
  // By load order, first loaded first.
  loadOrdered: InstalledMod[];
  maps: InstalledMod[];
  tools: InstalledMod[];
}

export function modsByKind(mods: readonly InstalledMod[]): ModsByKind {
  const groups: ModsByKind = { loadOrdered: [], maps: [], tools: [] };
  for (const mod of mods) {
    const kind = modKind(mod);
    (kind === 'map' ? groups.maps : kind === 'tool' ? groups.tools : groups.loadOrdered).push(mod);
  }
  groups.loadOrdered.sort((a, b) => a.loadOrder - b.loadOrder);
  return groups;
}

// The load-ordered mods take 1..n in the order of their load orders. Maps, tools and the list's own order
// are untouched.
function renumbered(mods: readonly InstalledMod[]): InstalledMod[] {
  const ordered = mods.filter((mod) => modKind(mod) === 'load-ordered').sort((a, b) => a.loadOrder - b.loadOrder);
  const orders = new Map(ordered.map((mod, index) => [mod.id, index + 1]));
  return mods.map((mod) => (orders.has(mod.id) ? { ...mod, loadOrder: orders.get(mod.id)! } : mod));
}

export function renumberedAfterRemoval(mods: readonly InstalledMod[], removed: InstalledMod): InstalledMod[] {
  const remaining = mods.filter((mod) => mod.id !== removed.id);
  return modKind(removed) === 'load-ordered' ? renumbered(remaining) : remaining;
}

// New files can change a mod's kind: a mod turned tool leaves the load order as a removed one does, a tool
// turned load-ordered joins it at the end.
export function withNewFiles(mods: readonly InstalledMod[], modId: string, files: InstalledModFile[]): InstalledMod[] {
  const mod = mods.find(({ id }) => id === modId);
  if (!mod) return [...mods];
  const was = modKind(mod);
  const is = modKind({ ...mod, files });
  const loadOrder = was === is ? mod.loadOrder : is === 'load-ordered' ? nextLoadOrder(mods) : 0;
  const changed = mods.map((other) => (other === mod ? { ...mod, files, loadOrder } : other));
  return was === 'load-ordered' && is !== was ? renumbered(changed) : changed;
}

export interface LoadOrderMove {
  modId: string;
  oldLoadOrder: number;
  newLoadOrder: number;
}

// The renames the game folder needs after a renumbering: only deployed mods have names to change, so
// maps, disabled mods and mods without a load order are left out. In the order of the list before.
export function loadOrderMoves(before: readonly InstalledMod[], after: readonly InstalledMod[]): LoadOrderMove[] {
  const orders = new Map(after.map((mod) => [mod.id, mod.loadOrder]));
  return before.flatMap((mod) => {
    const newLoadOrder = orders.get(mod.id);
    if (mod.isMap || !mod.enabled || mod.loadOrder === 0 || newLoadOrder === undefined) return [];
    return newLoadOrder === mod.loadOrder ? [] : [{ modId: mod.id, oldLoadOrder: mod.loadOrder, newLoadOrder }];
  });
}
