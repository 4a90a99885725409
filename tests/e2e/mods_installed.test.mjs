// A player manages an edition's mods from its Mods tab, by clicks, against the stand-in community
// service: installs a mod and finds its files deployed under their load-order names, disables and
// enables it, moves it in the load order, edits its settings file, updates another mod to a newer
// version, removes one, installs a map and a tool, and imports an archive put into the game folder by
// hand. After every step the game folder on disk is what the Installed view says it should be.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { join, relative, sep } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { modFolders } from './support/mod_folders.mjs';
import { button, click, dialog, localStorageOf, overlayGone, screenshot, type, waitForText } from './support/page.mjs';

const profile = 'latest';
const packages = fileURLToPath(new URL('../../tools/community_server/demo/packages', import.meta.url));
const sha256 = (content) => createHash('sha256').update(content).digest('hex');

// What the game folder holds before any mod: the game's base archive and a file of the player's.
const gameFiles = { 'resources0.k7z': Buffer.from('the base archive'), 'user.cfg': Buffer.from('fov=90\n') };
// Files of the player's that a mod's file of the same name replaces while it is deployed: the game
// folder keeps each aside until the mod's copy is withdrawn.
const playerFiles = {};
const keptAside = (name) => `.korvash-originals/${name}`;

let launcher;
let driver;
let gameFolder;
let modsFolder;

before(async () => {
  launcher = await startWithServices();
  driver = launcher.driver;
  await overlayGone(driver);
  // The stable edition, in a folder of its own whose game folder holds the game's files.
  ({ gameFolder, modsFolder } = await modFolders(launcher, profile));
  for (const [name, content] of Object.entries(gameFiles)) await writeFile(join(gameFolder, name), content);
});
after(async () => {
  await launcher?.close();
});

// Every file below `folder` by its path relative to it with slashes, with the digest of its bytes.
async function digestsBelow(folder) {
  const digests = {};
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath, entry.name);
    digests[relative(folder, path).split(sep).join('/')] = sha256(await readFile(path));
  }
  return digests;
}

// The name a staged archive takes in the game folder at a load order.
function deployedName(name, order) {
  const dot = name.lastIndexOf('.');
  const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
  if (/^resources./i.test(stem)) return `${stem.slice(0, 9)}${order}-${stem.slice(9)}${extension}`;
  return `${stem}-${order}${extension}`;
}

const frames = () => driver.executeAsyncScript('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))');

// Every row of the Installed view, read while scrolling the page from top to bottom: only the rows in
// view are drawn.
async function installedView() {
  const seen = new Map();
  await driver.executeScript("document.getElementById('content').scrollTop = 0");
  for (let atEnd = false; !atEnd; ) {
    await frames();
    let rows;
    ({ rows, atEnd } = await driver.executeScript(`
      const content = document.getElementById('content');
      const label = (row, texts) =>
        [...row.querySelectorAll('.button__base')].map((base) => base.textContent).find((text) => texts.includes(text)) ?? null;
      const rows = [...document.querySelectorAll('.installed-row')].map((row) => ({
        id: row.dataset.modId,
        kind: row.dataset.kind,
        name: row.querySelector('.installed-row__title').textContent,
        order: row.querySelector('.installed-row__number')?.textContent ?? null,
        state: label(row, ['Enabled', 'Disabled']),
      }));
      const atEnd = content.scrollTop + content.clientHeight >= content.scrollHeight - 1;
      content.scrollTop += content.clientHeight * 0.7;
      return { rows, atEnd };`));
    for (const row of rows) seen.set(row.id, row);
  }
  await driver.executeScript("document.getElementById('content').scrollTop = 0");
  return [...seen.values()];
}

const storedMods = async () => JSON.parse((await localStorageOf(driver))['installed-mods']).state.channels[profile].mods;

// The game folder holds the game's files, the enabled files of every enabled load-ordered mod (archives
// under their load-order names, settings files under their own), and the files of every enabled map in
// its maps folder, each a copy of its staged file; the view shows every mod of the list, at its order.
// The view may show a step a moment before the core has finished it on disk.
async function assertGameFolderMatchesView() {
  const deadline = Date.now() + 10_000;
  for (;;) {
    try {
      return await compareGameFolderWithView();
    } catch (error) {
      if (Date.now() > deadline) throw error;
      await sleep(250);
    }
  }
}

async function compareGameFolderWithView() {
  const view = await installedView();
  const mods = await storedMods();
  assert.deepEqual(view.map(({ id }) => id).sort(), mods.map(({ id }) => id).sort(), 'every mod has its row');
  const expected = Object.fromEntries(
    Object.entries({ ...gameFiles, ...playerFiles }).map(([name, content]) => [name, sha256(content)]),
  );
  const staged = async (mod, file) => sha256(await readFile(join(modsFolder, mod.id, file.filename)));
  for (const row of view) {
    const mod = mods.find(({ id }) => id === row.id);
    assert.equal(row.name, mod.name);
    if (row.kind === 'mod') {
      assert.equal(row.order, String(mod.loadOrder), `${mod.name}'s shown order`);
      assert.equal(row.state, mod.files.some((file) => file.enabled) ? 'Enabled' : 'Disabled');
      for (const file of mod.files.filter((shown) => shown.enabled)) {
        if (file.type === 'k7z') expected[deployedName(file.filename, mod.loadOrder)] = await staged(mod, file);
        if (file.type !== 'xml') continue;
        if (file.filename in playerFiles) expected[keptAside(file.filename)] = sha256(playerFiles[file.filename]);
        expected[file.filename] = await staged(mod, file);
      }
    } else if (row.kind === 'map' && row.state === 'Enabled') {
      for (const file of mod.files) expected[`maps/${file.filename}`] = await staged(mod, file);
    }
  }
  assert.deepEqual(await digestsBelow(gameFolder), expected);
  return view;
}

const subTab = (name) => By.xpath(`//button[@role="tab"][starts-with(normalize-space(), "${name}")]`);
const modRow = (id) => `//*[contains(@class, "installed-row")][@data-mod-id="${id}"]`;
const installedCount = () =>
  driver.executeScript(
    `const tab = [...document.querySelectorAll('button[role="tab"]')].find((t) => t.textContent.startsWith('Installed'));
     return Number(tab?.textContent.match(/\\((\\d+)\\)/)?.[1] ?? -1)`,
  );

async function showInstalled() {
  await click(driver, subTab('Installed'));
  await waitFor('the Installed view', async () => (await driver.findElements(By.css('.installed-view'))).length === 1);
}

async function searchFor(text) {
  const search = By.css('input[placeholder="Search mods..."]');
  await driver.executeScript('arguments[0].select()', await driver.findElement(search));
  await type(driver, search, text);
}

// Installs a catalogue mod's latest version from the browse list and waits until it is listed.
async function installFromBrowse(name) {
  const count = await installedCount();
  await click(driver, subTab('Browse'));
  await searchFor(name);
  const row = `//*[contains(@class, "mod-row")][.//*[contains(@class, "mod-row__name")][normalize-space()="${name}"]]`;
  await click(driver, button('Install', row));
  await waitFor(`${name} to be installed`, async () => (await installedCount()) === count + 1, { limit: 60_000 });
  await showInstalled();
}

async function idOf(name) {
  return (await storedMods()).find((mod) => mod.name === name).id;
}

test('a catalogue mod is installed, switched off and on, moved and edited', async () => {
  await click(driver, button('Mods'));
  await showInstalled();
  await waitForText(driver, '.installed-view__empty p', /^No mods installed yet\./);
  await screenshot(driver, 'mods-installed-empty');

  await installFromBrowse('Swift Mounts');
  await installFromBrowse('Clear Waters');
  const mounts = await idOf('Swift Mounts');
  const waters = await idOf('Clear Waters');
  const view = await assertGameFolderMatchesView();
  assert.deepEqual(view.map(({ name, order }) => [name, order]), [['Swift Mounts', '1'], ['Clear Waters', '2']]);
  assert.ok('mounts-1.k7z' in (await digestsBelow(gameFolder)), 'the archive under its load-order name');
  await screenshot(driver, 'mods-installed-list');

  await click(driver, button('Enabled', modRow(mounts)));
  await waitFor('the mod to be off', async () => (await storedMods())[0].enabled === false);
  await assertGameFolderMatchesView();
  await click(driver, button('Disabled', modRow(mounts)));
  await waitFor('the mod to be on', async () => (await storedMods())[0].enabled === true);
  await assertGameFolderMatchesView();

  await click(driver, By.xpath(`${modRow(mounts)}//button[@aria-label="Move down"]`));
  await waitFor('the new order', async () => (await storedMods())[0].loadOrder === 2);
  assert.deepEqual((await assertGameFolderMatchesView()).map(({ name }) => name), ['Clear Waters', 'Swift Mounts']);
  await click(driver, By.xpath(`${modRow(mounts)}//button[@aria-label="Move up"]`));
  await waitFor('the first order', async () => (await storedMods())[0].loadOrder === 1);
  await assertGameFolderMatchesView();

  // The settings file, edited in the game folder's copy and the staged one alike.
  await click(driver, By.xpath(`${modRow(mounts)}//button[@aria-label="Expand files"]`));
  await click(driver, By.xpath('//button[contains(@class, "mod-file-row__name")][normalize-space()="mounts.xml"]'));
  await waitForText(driver, '.dialog-layout__title', 'Edit mounts.xml');
  const editor = By.css('.mod-editor__area');
  await driver.findElement(editor).sendKeys(Key.END, '\n<!-- faster -->');
  await waitForText(driver, '.mod-editor__status', /^Unsaved changes/);
  await screenshot(driver, 'mods-edit-file');
  await click(driver, button('Save', dialog));
  await waitFor('the edit to be recorded', async () => (await storedMods())[0].files.some((file) => file.modified));
  const edited = await readFile(join(gameFolder, 'mounts.xml'), 'utf8');
  assert.ok(edited.endsWith('\n<!-- faster -->'), edited);
  await assertGameFolderMatchesView();
  await screenshot(driver, 'mods-installed-expanded');
  assert.equal((await storedMods()).find(({ id }) => id === waters).loadOrder, 2);
});

test('a mod is updated to a newer version from its page', async () => {
  await click(driver, subTab('Browse'));
  await searchFor('Ember HUD');
  await click(driver, By.xpath('//*[contains(@class, "mod-row__name")][normalize-space()="Ember HUD"]'));
  await waitForText(driver, '.mod-page__title', 'Ember HUD');
  // A settings file of the player's that the mod's own replaces: the player is told.
  playerFiles['ember_hud.xml'] = Buffer.from('<hud player="own"/>\n');
  await writeFile(join(gameFolder, 'ember_hud.xml'), playerFiles['ember_hud.xml']);
  const olderVersion = '//*[contains(@class, "mod-version")][.//*[normalize-space()="v3.0.0"]]';
  await click(driver, button('Install', olderVersion));
  await waitForText(driver, '.dialog-layout__title', 'File Conflict');
  await waitForText(driver, '.mod-dialog__names', 'ember_hud.xml');
  await screenshot(driver, 'mods-file-conflict');
  await click(driver, button('OK', dialog));
  await waitFor('the older version', async () => (await driver.findElements(button('Update to v3.1.0'))).length === 1, { limit: 60_000 });
  const hud = await idOf('Ember HUD');
  const older = await readFile(join(packages, 'ember-hud-3.0.0', 'ui_ember.k7z'));
  assert.equal((await digestsBelow(gameFolder))['ui_ember-3.k7z'], sha256(older));

  // An edit of its settings file: the update asks before it replaces it, and Cancel keeps both.
  await click(driver, By.xpath('//button[contains(@class, "mod-file__name--editable")][normalize-space()="ember_hud.xml"]'));
  await waitForText(driver, '.dialog-layout__title', 'Edit ember_hud.xml');
  await driver.findElement(By.css('.mod-editor__area')).sendKeys(Key.END, '\n<!-- larger -->');
  await click(driver, button('Save', dialog));
  await waitFor('the edit to be recorded', async () => (await storedMods()).find(({ id }) => id === hud).files.some((file) => file.modified));
  const editedHud = await readFile(join(gameFolder, 'ember_hud.xml'), 'utf8');
  assert.ok(editedHud.endsWith('\n<!-- larger -->'), editedHud);
  await click(driver, button('Update to v3.1.0'));
  await waitForText(driver, '.dialog-layout__title', 'Modified Files Warning');
  await waitForText(driver, '.mod-dialog__list', 'ember_hud.xml');
  await screenshot(driver, 'mods-update-modified-files');
  await click(driver, button('Cancel', dialog));
  await waitFor('the download to be deleted', async () => (await readdir(modsFolder)).every((name) => !name.includes('.incoming-')), { limit: 60_000 });
  assert.equal((await storedMods()).find(({ id }) => id === hud).installedVersion, '3.0.0');
  assert.equal(await readFile(join(gameFolder, 'ember_hud.xml'), 'utf8'), editedHud);
  assert.equal(await readFile(join(modsFolder, hud, 'ember_hud.xml'), 'utf8'), editedHud);

  await waitFor('the update offered again', async () => (await driver.findElements(button('Update to v3.1.0'))).length === 1);
  await click(driver, button('Update to v3.1.0'));
  await waitForText(driver, '.dialog-layout__title', 'Modified Files Warning');
  await click(driver, button('Remove Anyway', dialog));
  await waitForText(driver, '.dialog-layout__title', 'File Conflict');
  await click(driver, button('OK', dialog));
  await waitFor('the newer version', async () => (await storedMods()).find(({ id }) => id === hud).installedVersion === '3.1.0', { limit: 60_000 });
  const newer = await readFile(join(packages, 'ember-hud-3.1.0', 'ui_ember.k7z'));
  await waitFor('its archive in the game folder', async () => (await digestsBelow(gameFolder))['ui_ember-3.k7z'] === sha256(newer));
  // Nothing of the download is left beside the mod's own folder.
  assert.deepEqual((await readdir(modsFolder)).filter((name) => name.includes('.incoming-')), []);
  await click(driver, button('Back'));
  await showInstalled();
  await assertGameFolderMatchesView();
});

test('removing a mod renumbers the later ones on disk', async () => {
  const mounts = await idOf('Swift Mounts');
  await click(driver, button('Remove', modRow(mounts)));
  // Its settings file was edited: the player is asked first.
  await waitForText(driver, '.dialog-layout__title', 'Modified Files Warning');
  await screenshot(driver, 'mods-modified-files');
  await click(driver, button('Remove Anyway', dialog));
  await waitFor('the mod to go', async () => !(await storedMods()).some(({ id }) => id === mounts));
  const view = await assertGameFolderMatchesView();
  assert.deepEqual(view.map(({ name, order }) => [name, order]), [['Clear Waters', '1'], ['Ember HUD', '2']]);
});

test('a map and a tool are installed in their own lists', async () => {
  await installFromBrowse('Ashen Valley');
  await installFromBrowse('Config Tuner');
  const view = await assertGameFolderMatchesView();
  assert.deepEqual(
    view.filter(({ kind }) => kind !== 'mod').map(({ name, kind, state }) => [name, kind, state]),
    [['Ashen Valley', 'map', 'Enabled'], ['Config Tuner', 'tool', null]],
  );
  assert.ok('maps/ashen_valley.k7z' in (await digestsBelow(gameFolder)), 'the map in the maps folder');
  await screenshot(driver, 'mods-installed-kinds');

  const valley = await idOf('Ashen Valley');
  await click(driver, button('Enabled', modRow(valley)));
  await waitFor('the map to be off', async () => (await storedMods()).find(({ id }) => id === valley).enabled === false);
  await assertGameFolderMatchesView();
  await click(driver, button('Disabled', modRow(valley)));
  await waitFor('the map to be on', async () => (await storedMods()).find(({ id }) => id === valley).enabled === true);
  await assertGameFolderMatchesView();
});

test('an archive put into the game folder by hand is imported as a mod of its own', async () => {
  const handmade = Buffer.from('an archive the player made');
  await writeFile(join(gameFolder, 'resourcesHandmade.k7z'), handmade);
  gameFiles['resourcesHandmade.k7z'] = handmade;
  await assertGameFolderMatchesView();
  delete gameFiles['resourcesHandmade.k7z'];

  await click(driver, button('Import from Game Folder'));
  await waitForText(driver, '.import-panel__title', 'Import Mods from Game Folder');
  // Only the player's own archive: the game's, and the copies of installed mods, are not offered.
  const offered = await driver.executeScript(
    "return [...document.querySelectorAll('.import-panel__name')].map((name) => name.textContent)",
  );
  assert.deepEqual(offered, ['resourcesHandmade.k7z']);
  await screenshot(driver, 'mods-import-panel');
  await click(driver, By.xpath('//label[contains(@class, "import-panel__file")]//input'));
  await click(driver, button('Import 1 file'));
  await waitFor('the imported mod', async () => (await storedMods()).some(({ name }) => name === 'Local Mod Group 1'));
  const imported = (await storedMods()).find(({ name }) => name === 'Local Mod Group 1');
  assert.equal(imported.loadOrder, 3);
  const view = await assertGameFolderMatchesView();
  assert.ok('resources3-Handmade.k7z' in (await digestsBelow(gameFolder)));
  assert.deepEqual(view.find(({ id }) => id === imported.id), { id: imported.id, kind: 'mod', name: 'Local Mod Group 1', order: '3', state: 'Enabled' });
  await screenshot(driver, 'mods-installed-imported');

  // Removed but kept: the archive goes back under its own name.
  await click(driver, button('Remove', modRow(imported.id)));
  await waitForText(driver, '.dialog-layout__title', 'Remove Mod');
  await screenshot(driver, 'mods-remove-dialog');
  await click(driver, button('Remove', dialog));
  await waitFor('the mod to go', async () => !(await storedMods()).some(({ id }) => id === imported.id));
  gameFiles['resourcesHandmade.k7z'] = handmade;
  await assertGameFolderMatchesView();
});

test('a catalogue mod whose files a local mod holds already is refused, and its download deleted', async () => {
  const lantern = await readFile(join(packages, 'lantern_light.k7z'));
  await writeFile(join(gameFolder, 'resourcesLantern.k7z'), lantern);
  await click(driver, button('Import from Game Folder'));
  await waitForText(driver, '.import-panel__title', 'Import Mods from Game Folder');
  await click(driver, By.xpath('//label[contains(@class, "import-panel__file")][.//*[normalize-space()="resourcesLantern.k7z"]]//input'));
  await type(driver, By.css('input[placeholder="Group name (optional)"]'), 'My lanterns');
  await click(driver, button('Import 1 file'));
  await waitFor('the imported mod', async () => (await storedMods()).some(({ name }) => name === 'My lanterns'));
  const count = (await storedMods()).length;

  await click(driver, subTab('Browse'));
  await searchFor('Lantern Light');
  const row = '//*[contains(@class, "mod-row")][.//*[contains(@class, "mod-row__name")][normalize-space()="Lantern Light"]]';
  await click(driver, button('Install', row));
  await waitForText(driver, '.dialog-layout__title', 'Already Installed');
  await waitForText(driver, '.dialog-layout__contents', /^Lantern Light was not installed because identical files are already present in the local mod My lanterns\./);
  await screenshot(driver, 'mods-already-installed');
  await click(driver, button('OK', dialog));
  assert.equal((await storedMods()).length, count);
  await waitFor('the download to be deleted', async () => (await readdir(modsFolder)).every((name) => !name.includes('.incoming-')));
  await showInstalled();
  await assertGameFolderMatchesView();
});

test("removing a disabled mod or map deletes nothing of the player's", async () => {
  const hud = await idOf('Ember HUD');
  const valley = await idOf('Ashen Valley');
  const enabled = async (id) => (await storedMods()).find((mod) => mod.id === id).enabled;
  // Switched off, the mod gives the player's own settings file back.
  await click(driver, button('Enabled', modRow(hud)));
  await waitFor('the mod to be off', async () => !(await enabled(hud)));
  await click(driver, button('Enabled', modRow(valley)));
  await waitFor('the map to be off', async () => !(await enabled(valley)));
  // A file of the map's name that the player put into the maps folder afterwards.
  playerFiles['maps/ashen_valley.k7z'] = Buffer.from("a map of the player's own");
  await writeFile(join(gameFolder, 'maps', 'ashen_valley.k7z'), playerFiles['maps/ashen_valley.k7z']);
  await assertGameFolderMatchesView();
  // The game's and the player's files byte for byte; the other mods' copies may take new load orders.
  const owners = { ...gameFiles, ...playerFiles };
  const ownFiles = async () => Object.fromEntries(Object.entries(await digestsBelow(gameFolder)).filter(([name]) => name in owners));
  const expected = Object.fromEntries(Object.entries(owners).map(([name, content]) => [name, sha256(content)]));
  assert.deepEqual(await ownFiles(), expected);

  for (const id of [hud, valley]) {
    await click(driver, button('Remove', modRow(id)));
    await waitFor('it to go', async () => !(await storedMods()).some((mod) => mod.id === id));
  }
  await assertGameFolderMatchesView();
  assert.deepEqual(await ownFiles(), expected);
});
