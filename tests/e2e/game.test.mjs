// Starting an installed edition's game through the page's bridge, watching it and ending it. The game is
// the native test game, put where the edition's executable belongs; a file beside it tells it what to do.
import assert from 'node:assert/strict';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { alive, startLauncher, toolPath, waitFor } from './support/launcher.mjs';

const edition = { appName: 'Korvash', profile: 'latest' };

let launcher;
let gameFolder;

before(async () => {
  launcher = await startLauncher();
  assert.equal((await launcher.invoke('init')).ok, true);
  const folder = await launcher.invoke('get_install_path', edition);
  assert.equal(folder.ok, true, folder.error);
  gameFolder = folder.value;
  // The edition is not installed, so the folder is its default one; the game goes where it is looked for.
  await mkdir(gameFolder, { recursive: true });
  await copyFile(toolPath('KORVASH_TEST_GAME'), join(gameFolder, 'korvash.exe'));
  await launcher.record('game-exited');
});
after(async () => {
  // A game lives apart from the launcher; one that a failed test left behind is ended here, by its id.
  const left = gameFolder ? [...(await numbersIn('starts.txt')), ...(await numbersIn('child.pid'))] : [];
  await launcher?.close();
  for (const pid of left.filter(alive)) process.kill(pid, 'SIGKILL');
});

const running = async () => (await launcher.invoke('is_game_running', { profile: edition.profile })).value;
const gameExits = () => launcher.recorded('game-exited');

// The numbers the test game wrote into its file `name`, one a line; none while there is no such file.
async function numbersIn(name) {
  const text = await readFile(join(gameFolder, name), 'utf8').catch(() => '');
  return text.split('\n').filter(Boolean).map(Number);
}

// Starts the game told to behave as `behaviour`; answers its process id.
async function launchGame(behaviour) {
  await writeFile(join(gameFolder, 'test_game.txt'), behaviour);
  const startsBefore = (await numbersIn('starts.txt')).length;
  assert.deepEqual(await launcher.invoke('launch', edition), { ok: true, value: null });
  let starts;
  await waitFor('the game to start', async () => (starts = await numbersIn('starts.txt')).length > startsBefore);
  return starts.at(-1);
}

test('a game that quits by itself is reported once with its edition, and is no longer running', async () => {
  const game = await launchGame('quit 3');
  assert.equal(await running(), true);
  assert.equal(await readFile(join(gameFolder, 'game', 'autoexec.cfg'), 'utf8'), 'set upd_checkForUpdates false\n');

  await writeFile(join(gameFolder, 'quit'), '');
  await waitFor('the game-exited event', async () => (await gameExits()).length > 0);
  assert.deepEqual(await gameExits(), [edition.profile]);
  assert.equal(alive(game), false);
  assert.equal(await running(), false);
  assert.deepEqual(await launcher.invoke('stop_game', { profile: edition.profile }), {
    ok: false,
    error: 'No game process to stop.',
  });
});

test('stop_game ends the game and the process it started; the end is reported once, a second stop finds nothing', async () => {
  const game = await launchGame('child');
  let child;
  await waitFor('the game to start its child', async () => ([child] = await numbersIn('child.pid')).length > 0);
  assert.equal(await running(), true);
  assert.deepEqual(await launcher.invoke('launch', edition), { ok: false, error: 'This client is already running.' });

  assert.deepEqual(await launcher.invoke('stop_game', { profile: edition.profile }), { ok: true, value: null });
  assert.equal(await running(), false);
  await waitFor('the game and its child to end', () => !alive(game) && !alive(child));
  await waitFor('the game-exited event', async () => (await gameExits()).length > 1);
  assert.deepEqual(await gameExits(), [edition.profile, edition.profile]);
  assert.deepEqual(await launcher.invoke('stop_game', { profile: edition.profile }), {
    ok: false,
    error: 'No game process to stop.',
  });
  assert.equal((await numbersIn('starts.txt')).length, 2, 'the refused launch started no game');
});
