import { exists, getProfileLocation, setProfileLocation } from '../platform/commands';
import { APP_NAME } from '../platform/records';
import { CHANNEL_KEYS, profileOf } from './channels';

// The last component of a path of either system's form.
export function folderName(path: string): string {
  const trimmed = path.replace(/[\\/]+$/, '');
  return trimmed.slice(Math.max(trimmed.lastIndexOf('/'), trimmed.lastIndexOf('\\')) + 1);
}

// `name` inside `parent`, joined with the separator the parent already uses.
export function childFolder(parent: string, name: string): string {
  const separator = parent.includes('\\') && !parent.includes('/') ? '\\' : '/';
  return parent.replace(/[\\/]+$/, '') + separator + name;
}

// The first-run choice of a folder puts every edition that is not installed yet into a folder of its own
// inside it, named as its default folder; an installed edition stays where it is. Before the choice no
// edition has a folder of its own, so each location names its default folder.
export async function placeEditionsIn(folder: string): Promise<void> {
  for (const key of CHANNEL_KEYS) {
    const profile = profileOf(key);
    if (await exists(APP_NAME, profile)) continue;
    const location = await getProfileLocation(profile);
    await setProfileLocation(profile, childFolder(folder, folderName(location)));
  }
}
