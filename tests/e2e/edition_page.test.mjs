// The Community Edition's life as a player clicks through it on its page, against the stand-in
// distribution server behind a relay that can hold a transfer part-way: the first-run folder choice and
// the install, play and stop, an update, a repair, the uninstall, and the history after a restart. The
// tests run in this order and each starts where the one before left the edition.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdir, readFile, stat, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { By } from 'selenium-webdriver';

import { serveEdition } from './support/dist_server.mjs';
import { startGate } from './support/gate.mjs';
import { alive, toolPath, waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { button, click, dialog, overlayGone, screenshot, sidebar, textOf, waitForText } from './support/page.mjs';
import { mainWindows, xdotool } from './support/x11.mjs';

const MiB = 1024 * 1024;
const gameV1 = {
  'korvash.exe': await readFile(toolPath('KORVASH_TEST_GAME')),
  // The test game runs until a file "quit" appears beside it.
  'test_game.txt': Buffer.from('quit 0\n'),
  'data/world.pak': randomBytes(16 * MiB),
  'readme.txt': Buffer.from('Read me.\n'),
};
const gameV2 = { ...gameV1, 'data/world.pak': randomBytes(16 * MiB), 'data/notes.txt': Buffer.from('New in 1.1.0\n') };

let server;
let gate;
let launcher;
let games;
let gameFolder;

before(async () => {
  server = await serveEdition({ files: gameV1, profile: 'latest', version: '1.0.0' });
  gate = await startGate(server.origin);
  launcher = await startWithServices({ distribution: gate.origin, windowManager: true });
  games = join(launcher.folders.root, 'Games');
  gameFolder = join(games, 'Korvash CE');
  await mkdir(games);
});
after(async () => {
  // A game lives apart from the launcher; one that a failed test left behind is ended here, by its id.
  const starts = await readFile(join(gameFolder ?? '', 'starts.txt'), 'utf8').catch(() => '');
  await launcher?.close();
  for (const pid of starts.split('\n').filter(Boolean).map(Number).filter(alive)) process.kill(pid, 'SIGKILL');
  await gate?.close();
  await server?.close();
});

const driver = () => launcher.driver;
const mainButton = By.css('.play-button > button');
const menuItem = (text) => By.xpath(`//*[contains(@class, "play-menu__item") and normalize-space() = "${text}"]`);
const sidebarEntry = (key) => By.css(`a.edition-entry[href="/K7/${key}"]`);

// What the play button shows, without its icons; the button draws its face twice, once per layer.
const face = () =>
  driver().executeScript("return document.querySelector('.play-button > button .button__base')?.textContent.trim() ?? null");
async function waitForFace(expected) {
  const matches = (text) => (expected instanceof RegExp ? expected.test(text ?? '') : text === expected);
  await waitFor(`the play button to read ${expected}`, async () => matches(await face())).catch(async (error) => {
    error.message += ` (it reads ${JSON.stringify(await face())})`;
    throw error;
  });
}
// The coloured layer's colour and the percentage of it that shows. The clip's right inset is in the
// button's whole pixels once the button has been measured, a percentage before.
async function fill() {
  const { colour, clip, width } = await driver().executeScript(`const layer = document.querySelector('.play-button > button .button__fill');
    return { colour: layer.className.match(/button__fill--(\\w+)/)?.[1] ?? null, clip: layer.style.clipPath,
      width: layer.getBoundingClientRect().width };`);
  const [, inset, unit] = clip.match(/^inset\(0px ([\d.]+)(px|%) 0px 0px\)$/) ?? [];
  const hidden = inset === undefined ? 0 : unit === '%' ? Number(inset) : (Number(inset) / width) * 100;
  return { colour, shown: Math.round(100 - hidden) };
}

async function chooseFromMenu(item) {
  await click(driver(), By.css('.play-button__arrow button'));
  await click(driver(), menuItem(item));
}

// Texts of the downloads page's history, newest first: [title, detail, badge].
const historyRows = () =>
  driver().executeScript(`return [...document.querySelectorAll('.history-entry')].map((row) =>
    ['.queue-entry__name', '.queue-entry__detail', '.queue-badge'].map((css) => row.querySelector(css).textContent));`);

async function openDownloads() {
  await click(driver(), By.xpath(`${sidebar}//a[starts-with(normalize-space(), "Downloads")]`));
  await waitFor('the downloads page', async () => (await driver().getCurrentUrl()).endsWith('/queue'));
}

// The desktop's folder chooser, opened by the page: the folder typed into its location field is chosen.
async function chooseFolder(folder) {
  // The window tree cannot be read while a window goes; then it is read again.
  const windows = () => mainWindows(launcher.display).catch(() => null);
  let chooser;
  await waitFor('the folder chooser', async () => {
    chooser = (await windows())?.find((window) => window.title === 'Install Folder');
    return chooser !== undefined;
  });
  await xdotool(launcher.display, 'windowactivate', '--sync', chooser.id, 'key', 'ctrl+l');
  await xdotool(launcher.display, 'type', '--delay', '10', `${folder}/`);
  await xdotool(launcher.display, 'key', 'Return');
  await xdotool(launcher.display, 'key', 'alt+s');
  await waitFor('the chooser to close', async () => (await windows())?.length === 1);
}

async function holdUntilReached(pathEnd, after) {
  const hold = gate.hold(pathEnd, after);
  return {
    ...hold,
    reachedNow: () => waitFor(`the transfer of ${pathEnd} to be held`, async () => hold.reached()),
  };
}

test('the first install asks for the folder, installs the edition into a folder of its own there, and shows its download', async () => {
  await overlayGone(driver());
  await waitForFace('Install');
  assert.deepEqual(await fill(), { colour: 'blue', shown: 100 });
  await screenshot(driver(), 'edition-page-not-installed');

  const archiveSize = (await stat(server.publishedFile('KorvashCE.tar.gz'))).size;
  const half = Math.floor(archiveSize / 2);
  const transfer = await holdUntilReached('/latest/KorvashCE.tar.gz', half);
  await click(driver(), mainButton);
  await waitForText(driver(), `.dialog-box .install-folder__box`, join(launcher.folders.env.XDG_DATA_HOME, 'Korvash'));
  await screenshot(driver(), 'install-folder-dialog');
  await click(driver(), By.css('.install-folder__box'));
  await chooseFolder(games);
  await waitForText(driver(), '.install-folder__box', games);
  assert.equal(await textOf(driver(), '.install-folder__warning'), null, 'an empty folder is refused');
  await click(driver(), button('Okay', dialog));

  await transfer.reachedNow();
  await waitForFace(/^50% \(.+\)$/);
  // The fill eases to the step's edge over 0.3 s.
  await waitFor('the fill at 50 %', async () => isDeepStrictEqual(await fill(), { colour: 'yellow', shown: 50 }));
  assert.equal(
    await driver().executeScript("return document.querySelector('a.edition-entry[href=\"/K7/stable\"] .edition-badge')?.dataset.status"),
    'downloading',
  );
  await screenshot(driver(), 'play-button-downloading');

  // A click on the working button leads to the downloads page.
  await click(driver(), mainButton);
  await waitForText(driver(), '.downloads__banner--task .progress-text__left', 'Downloading 50%');
  const sizes = await textOf(driver(), '.downloads__banner--task .progress-text__right span');
  assert.match(sizes, /^8\.\d\d MB \/ 16\.\d\d MB$/);
  await screenshot(driver(), 'downloads-page-downloading');

  // Another edition's install waits behind it, and leaves the queue when cancelled.
  await click(driver(), sidebarEntry('nightly'));
  await waitForFace('Install');
  await click(driver(), mainButton);
  await waitForFace('Queued');
  assert.equal((await fill()).colour, 'gray');
  await screenshot(driver(), 'play-button-queued');
  await openDownloads();
  await waitForText(driver(), '.downloads__box h2', 'QUEUED ACTIONS');
  await screenshot(driver(), 'downloads-page-queued');
  await click(driver(), sidebarEntry('nightly'));
  await chooseFromMenu('Cancel');
  await waitForFace('Install');

  await click(driver(), sidebarEntry('stable'));
  transfer.release();
  await waitForFace('Play');
  assert.equal((await fill()).colour, 'green');
  await screenshot(driver(), 'play-button-play');
  assert.ok(existsSync(join(gameFolder, 'korvash.exe')), 'the game is not in its folder inside the chosen one');
  for (const [profile, name] of [['beta', 'Korvash CE - Beta'], ['legacy', 'Korvash Legacy']]) {
    assert.deepEqual(await launcher.invoke('get_profile_location', { profile }), { ok: true, value: join(games, name) });
  }
  await waitForText(driver(), '.edition-info__row', 'Installed: 1.0.0');
});

// The numbers the test game wrote into its file starts.txt, one a line.
const gameStarts = async () =>
  (await readFile(join(gameFolder, 'starts.txt'), 'utf8').catch(() => '')).split('\n').filter(Boolean).map(Number);

test('Play checks the files and starts the game; the button says "Playing", offers "Stop" under the pointer and stops it', async () => {
  const check = await holdUntilReached('/latest/manifest.json', 0);
  await click(driver(), mainButton);
  await check.reachedNow();
  await waitForFace('Verifying');
  await screenshot(driver(), 'play-button-verifying');
  check.release();
  // The click left the pointer over the button, whose face then offers the stop.
  await waitForFace('Stop');
  await driver().actions().move({ x: 600, y: 500 }).perform();
  await waitForFace('Playing');
  assert.equal((await fill()).colour, 'gray');
  await screenshot(driver(), 'play-button-playing');
  await driver().actions().move({ origin: await driver().findElement(mainButton) }).perform();
  await waitForFace('Stop');
  await screenshot(driver(), 'play-button-stop');

  // A double click on the sidebar entry of the running edition starts it again, which the core refuses.
  await driver().actions().doubleClick(await driver().findElement(sidebarEntry('stable'))).perform();
  await waitForText(driver(), '.dialog-box pre', 'This client is already running.');
  await waitForFace('Error!');
  assert.equal((await fill()).colour, 'red');
  await screenshot(driver(), 'play-button-error');
  await click(driver(), button('Okay', dialog));
  // The game's own end makes the edition playable again.
  await writeFile(join(gameFolder, 'quit'), '');
  await waitForFace('Play');

  await writeFile(join(gameFolder, 'test_game.txt'), 'run\n');
  await click(driver(), mainButton);
  await waitForFace(/^(Playing|Stop)$/);
  const [, game] = await gameStarts();
  assert.ok(game && alive(game), 'the second game is not running');
  await click(driver(), mainButton);
  await waitForFace('Play');
  await waitFor('the game to end', () => !alive(game));
});

test('a newer version on the server is found by "Check for Updates" and installed by "Update"', async () => {
  await server.publish(gameV2, '1.1.0');
  await chooseFromMenu('Check for Updates');
  await waitForFace('Update');
  assert.equal((await fill()).colour, 'blue');
  await waitForText(driver(), '.edition-info__badge', 'Update Available');
  await screenshot(driver(), 'play-button-update');

  const transfer = await holdUntilReached('/latest/files/data/world.pak', 8 * MiB);
  await click(driver(), mainButton);
  await transfer.reachedNow();
  await waitForFace(/^\d+% \(.+\)$/);
  assert.equal((await fill()).colour, 'yellow');
  await screenshot(driver(), 'play-button-updating');
  transfer.release();
  await waitForFace('Play');
  await waitForText(driver(), '.edition-info__row', 'Installed: 1.1.0');
  for (const [name, content] of Object.entries(gameV2)) {
    assert.ok((await readFile(join(gameFolder, name))).equals(content), `${name} is not the published one`);
  }
});

test('"Verify Installation" repairs a damaged file, and the history says so', async () => {
  const damaged = Buffer.from(gameV2['data/world.pak']);
  damaged[4096] ^= 0xff;
  await writeFile(join(gameFolder, 'data/world.pak'), damaged);

  const transfer = await holdUntilReached('/latest/files/data/world.pak', 4 * MiB);
  await chooseFromMenu('Verify Installation');
  await transfer.reachedNow();
  await waitForFace(/^25% \(.+\)$/);
  await screenshot(driver(), 'play-button-repairing');
  transfer.release();
  await waitForFace('Play');
  assert.ok((await readFile(join(gameFolder, 'data/world.pak'))).equals(gameV2['data/world.pak']));

  await openDownloads();
  await waitFor('the repair in the history', async () => (await historyRows()).length === 3);
  assert.deepEqual((await historyRows())[0], ['Korvash — Community Edition', 'v1.1.0 — 1 file repaired', 'Repaired']);
  await screenshot(driver(), 'downloads-page-history');
  await click(driver(), sidebarEntry('stable'));
});

test('"Uninstall" asks first, then removes the edition', async () => {
  await chooseFromMenu('Uninstall');
  await waitForText(driver(), '.dialog-box strong', 'Korvash - Community Edition');
  await screenshot(driver(), 'confirm-uninstall');
  const list = await holdUntilReached('/latest/manifest.json', 0);
  await click(driver(), button('Uninstall', dialog));
  await list.reachedNow();
  await waitForFace('Uninstalling');
  assert.equal((await fill()).colour, 'red');
  await screenshot(driver(), 'play-button-uninstalling');
  list.release();
  await waitForFace('Install');
  assert.equal(existsSync(join(gameFolder, 'korvash.exe')), false, 'the game is still there');
});

test('after a restart the downloads page shows the history', async () => {
  await launcher.restart();
  await overlayGone(driver());
  await openDownloads();
  await waitFor('the history', async () => (await historyRows()).length === 4);
  assert.deepEqual(await historyRows(), [
    ['Korvash — Community Edition', 'v1.1.0 removed', 'Uninstalled'],
    ['Korvash — Community Edition', 'v1.1.0 — 1 file repaired', 'Repaired'],
    ['Korvash — Community Edition', 'v1.0.0 → v1.1.0', 'Updated'],
    ['Korvash — Community Edition', 'v1.0.0', 'Installed'],
  ]);
  await screenshot(driver(), 'downloads-page-after-restart');
});
