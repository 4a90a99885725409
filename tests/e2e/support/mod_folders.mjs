// The folders a mod test works in: the edition `profile` placed in a folder of its own below the test's
// user folders, its game folder made, and the launcher's mods folder for it.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';

export async function modFolders(launcher, profile) {
  const installFolder = join(launcher.folders.root, 'Games', profile);
  assert.equal((await launcher.invoke('set_profile_location', { profile, path: installFolder })).ok, true);
  const gameFolder = (await launcher.invoke('get_game_folder_path', { profile })).value;
  const modsFolder = (await launcher.invoke('get_mods_dir', { profile })).value;
  await mkdir(gameFolder, { recursive: true });
  return { gameFolder, modsFolder };
}
