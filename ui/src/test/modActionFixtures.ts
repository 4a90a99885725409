import { expect, vi } from 'vitest';
import type { CatalogueModDetail } from '../mods/browse/modDetailQuery';
import { finishModInstall, installRequest } from '../mods/actions/installMod';
import { installedMods } from '../mods/installedModsStore';
import { modInstallTask } from '../mods/modInstallTask';
import type { InstalledMod } from '../platform/records';
import { givenMods, type Answer } from './fakeModCore';

// The mods of the edition 'latest' and the steps every test of the mod actions takes with them.
export const P = 'latest';
export const fail = (text: string): Answer => () => {
  throw text;
};

export const DETAIL: CatalogueModDetail = {
  id: 7,
  slug: 'hd',
  name: 'HD Pack',
  author: 'Ann',
  description: '',
  totalDownloads: 0,
  createdAt: '',
  updatedAt: '',
  tags: [],
  images: [],
  versions: [
    { id: 71, version: '2.0', isLatest: true, fileSize: 1, downloadCount: 0, createdAt: '', downloadUrl: 'files/hd.zip', fileName: 'hd.zip' },
  ],
};

export const extracted = (...names: string[]) => () =>
  names.map((filename) => ({ filename, file_type: filename.split('.').pop() === 'k7z' ? 'k7z' : filename.endsWith('.xml') ? 'xml' : 'other', size: 10 }));

export const given = (...mods: InstalledMod[]) => givenMods(P, ...mods);
export const mods = () => installedMods().getMods(P);
export const mod = (id: string) => installedMods().getMod(P, id)!;

// Runs the install task's work and its finish as the queue would; answers the task and the settle mark.
export async function install(tags: { slug: string }[] = []) {
  const detail = { ...DETAIL, tags: tags.map((tag, id) => ({ id, name: tag.slug, color: '#fff', ...tag })) };
  const version = detail.versions[0]!;
  const settle = vi.fn();
  const task = modInstallTask(installRequest('stable', detail, version));
  await task.start();
  await finishModInstall(task, { channel: 'stable', isMap: tags.some(({ slug }) => slug === 'maps'), settle });
  expect(settle).toHaveBeenCalledOnce();
  return task;
}

export const dialogViews = (opened: { view: unknown }[]) => opened.map(({ view }) => view);
