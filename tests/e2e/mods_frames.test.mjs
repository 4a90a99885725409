// A player enables a large mod by a click while the page's animation frames are recorded: the window
// keeps drawing while the mod's archive is copied into the game folder, and the copy on disk is whole.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { createReadStream } from 'node:fs';
import { open, readdir, stat } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { startFrames, stopFrames } from './support/frames.mjs';
import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { modFolders } from './support/mod_folders.mjs';
import { button, click, localStorageOf, overlayGone, waitForText } from './support/page.mjs';

const profile = 'latest';
const archive = 'resourcesLarge.k7z';
// Large enough that copying it takes several frames' time even from the page cache.
const archiveBytes = 1 << 30;
// A frame is due every 16.7 ms; a busy machine drawing without a GPU may miss a few in a row, but not for
// as long as the copy takes (about 400 ms here).
const longestGapAllowed = 150;

let launcher;
let driver;
let gameFolder;
let modsFolder;

// The archive's bytes: a random block repeated, each copy stamped with its number, so a copy that
// stopped short or put a block in the wrong place differs.
async function writeArchive(path) {
  const block = randomBytes(1 << 20);
  const file = await open(path, 'w');
  for (let offset = 0; offset < archiveBytes; offset += block.length) {
    block.writeUInt32LE(offset / block.length, 0);
    await file.write(block, 0, block.length, offset);
  }
  await file.close();
}

async function digestOf(path) {
  const hash = createHash('sha256');
  for await (const chunk of createReadStream(path)) hash.update(chunk);
  return hash.digest('hex');
}

before(async () => {
  launcher = await startWithServices();
  driver = launcher.driver;
  await overlayGone(driver);
  ({ gameFolder, modsFolder } = await modFolders(launcher, profile));
  await writeArchive(join(gameFolder, archive));
});
after(async () => {
  await launcher?.close();
});

// The front end's list of installed mods; empty until it has stored one.
const storedMods = async () =>
  JSON.parse((await localStorageOf(driver))['installed-mods'] ?? 'null')?.state.channels[profile]?.mods ?? [];
const modRow = (id) => `//*[contains(@class, "installed-row")][@data-mod-id="${id}"]`;

// The game folder's files that are the archive's size: the mod's deployed copy, once it is whole.
async function deployedCopies() {
  const copies = [];
  for (const name of await readdir(gameFolder)) {
    // A file that went while the folder was listed is no copy.
    const size = await stat(join(gameFolder, name)).then(({ size }) => size, () => 0);
    if (size === archiveBytes) copies.push(name);
  }
  return copies;
}

test('the window keeps drawing while a large mod is enabled, and its copy is whole', async () => {
  const original = await digestOf(join(gameFolder, archive));

  // The player's archive becomes a mod of its own, deployed under its load-order name.
  await click(driver, button('Mods'));
  await click(driver, By.xpath('//button[@role="tab"][starts-with(normalize-space(), "Installed")]'));
  await click(driver, button('Import from Game Folder'));
  await waitForText(driver, '.import-panel__title', 'Import Mods from Game Folder');
  await click(driver, By.xpath(`//label[contains(@class, "import-panel__file")][.//*[normalize-space()="${archive}"]]//input`));
  await click(driver, button('Import 1 file'));
  await waitFor('the imported mod', async () => (await storedMods()).length === 1, { limit: 60_000 });
  const [mod] = await storedMods();
  await waitFor('its deployed copy', async () => (await deployedCopies()).length === 1, { limit: 60_000 });
  const [deployed] = await deployedCopies();
  assert.notEqual(deployed, archive);

  await click(driver, button('Enabled', modRow(mod.id)));
  await waitFor('the mod to be off', async () => (await storedMods())[0].enabled === false);
  await waitFor('its copy to be withdrawn', async () => (await deployedCopies()).length === 0);

  await startFrames(driver);
  await click(driver, button('Disabled', modRow(mod.id)));
  await waitFor('the mod to be on', async () => (await storedMods())[0].enabled === true, { limit: 60_000 });
  await waitFor('its copy to be back', async () => (await deployedCopies()).join() === deployed, { limit: 60_000 });
  const frames = await stopFrames(driver);

  assert.ok(frames.count > 1, `the page drew ${frames.count} frames`);
  assert.ok(frames.longest <= longestGapAllowed, `the page stopped drawing for ${frames.longest.toFixed(0)} ms`);
  assert.ok(
    frames.longestAnswer <= longestGapAllowed,
    `the user-interface thread answered nothing for ${frames.longestAnswer.toFixed(0)} ms`,
  );
  assert.deepEqual(await deployedCopies(), [deployed]);
  assert.equal(await digestOf(join(gameFolder, deployed)), original, 'the deployed copy is whole');
  assert.equal(await digestOf(join(modsFolder, mod.id, mod.files[0].filename)), original, 'the staged file is whole');
});
