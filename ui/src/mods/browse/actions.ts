import type { CatalogueMod, CatalogueModDetail, CatalogueModVersion } from '../../community/endpoints';
import type { InstalledMod } from '../../platform/records';

export type PendingUpdate = (update: (pending: ReadonlySet<number>) => ReadonlySet<number>) => void;

export async function startInstall(_profile: string, _item: CatalogueMod, _setPending: PendingUpdate) {}
export async function installVersion(_profile: string, _mod: CatalogueModDetail, _version: CatalogueModVersion, _done: () => void) {}
export async function removeInstalled(_profile: string, _mod: InstalledMod) {}
export async function openFolder(_profile: string, _mod: InstalledMod) {}
export async function toggleWhole(_profile: string, _mod: InstalledMod) {}
export async function toggleFile(_profile: string, _mod: InstalledMod, _filename: string) {}
export async function editFile(_profile: string, _mod: InstalledMod, _filename: string) {}
export async function toggleImported(_profile: string, _mod: InstalledMod) {}
export async function removeImported(_profile: string, _channel: string, _mod: InstalledMod) {}
