import type { InstalledMod, InstalledModFile } from '../../platform/records';
import { modsByKind } from '../modKinds';

// The Installed view as one list of rows, so that only the rows in view need drawing.
export type InstalledRow =
  | { kind: 'heading'; key: string; columns: readonly string[] }
  | { kind: 'mod'; key: string; mod: InstalledMod; first: boolean; last: boolean; expanded: boolean }
  | { kind: 'file'; key: string; mod: InstalledMod; file: InstalledModFile }
  | { kind: 'map'; key: string; mod: InstalledMod }
  | { kind: 'tool'; key: string; mod: InstalledMod };

export const MOD_COLUMNS = ['Order', 'Mod', 'Actions'] as const;
export const MAP_COLUMNS = ['Maps', 'Actions'] as const;
export const TOOL_COLUMNS = ['Tools & Utilities', 'Actions'] as const;

export function installedRows(mods: readonly InstalledMod[], expanded: ReadonlySet<string>): InstalledRow[] {
  const { loadOrdered, maps, tools } = modsByKind(mods);
  const rows: InstalledRow[] = [];
  if (loadOrdered.length > 0) rows.push({ kind: 'heading', key: 'heading:mods', columns: MOD_COLUMNS });
  loadOrdered.forEach((mod, index) => {
    const open = mod.files.length > 1 && expanded.has(mod.id);
    rows.push({ kind: 'mod', key: `mod:${mod.id}`, mod, first: index === 0, last: index === loadOrdered.length - 1, expanded: open });
    if (open) for (const file of mod.files) rows.push({ kind: 'file', key: `file:${mod.id}/${file.filename}`, mod, file });
  });
  if (maps.length > 0) rows.push({ kind: 'heading', key: 'heading:maps', columns: MAP_COLUMNS });
  for (const mod of maps) rows.push({ kind: 'map', key: `map:${mod.id}`, mod });
  if (tools.length > 0) rows.push({ kind: 'heading', key: 'heading:tools', columns: TOOL_COLUMNS });
  for (const mod of tools) rows.push({ kind: 'tool', key: `tool:${mod.id}`, mod });
  return rows;
}

// What a mod row says about its files.
export interface FileState {
  count: number;
  enabled: number;
  all: boolean;
  any: boolean;
  partial: boolean;
}

export function fileState(mod: InstalledMod): FileState {
  const count = mod.files.length;
  const enabled = mod.files.filter((file) => file.enabled).length;
  return { count, enabled, all: enabled === count, any: enabled > 0, partial: enabled > 0 && enabled < count };
}

// The page a row opens: the catalogue mod's, or the imported mod's own.
export function modPagePath(mod: InstalledMod, channel: string): string | null {
  if (mod.apiModId !== null) return `/mods/${mod.apiModId}?channel=${channel}`;
  return mod.isCustom ? `/mods/custom/${mod.id}?channel=${channel}` : null;
}
