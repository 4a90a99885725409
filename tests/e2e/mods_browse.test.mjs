// A player browses the stand-in community service's catalogue from an edition's Mods tab: searches,
// filters by tag, loads more, switches to the grid, opens a mod's page with its pictures read through
// the program, installs the mod from there and finds its archive deployed in the game folder.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdir, readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { button, click, overlayGone, screenshot, waitForText } from './support/page.mjs';

const packages = fileURLToPath(new URL('../../tools/community_server/demo/packages', import.meta.url));
const sha256 = (content) => createHash('sha256').update(content).digest('hex');

let launcher;
let gameFolder;
before(async () => {
  launcher = await startWithServices();
  await overlayGone(launcher.driver);
  // The stable edition, installed in a folder of its own with a game folder to deploy into.
  const installFolder = join(launcher.folders.root, 'Games', 'latest');
  assert.equal((await launcher.invoke('set_profile_location', { profile: 'latest', path: installFolder })).ok, true);
  gameFolder = (await launcher.invoke('get_game_folder_path', { profile: 'latest' })).value;
  await mkdir(gameFolder, { recursive: true });
});
after(async () => {
  await launcher?.close();
});

const rowNames = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('.mod-row__name, .mod-card__name')].map((name) => name.textContent)");
const loadedItems = (driver) =>
  driver.executeScript("return Number(document.querySelector('.browse__results')?.dataset.items ?? 0)");

// Types over whatever the search field holds, as a player would.
async function searchFor(driver, text) {
  const field = await driver.findElement(By.css('input[placeholder="Search mods..."]'));
  await driver.executeScript('arguments[0].select()', field);
  await field.sendKeys(text === '' ? Key.BACK_SPACE : text);
}

test('search, tags and Load More ask the catalogue and show its answer', async () => {
  const { driver } = launcher;
  await click(driver, button('Mods'));
  await waitFor('the first page of the catalogue', async () => (await loadedItems(driver)) === 24);
  await screenshot(driver, 'mods-browse-list');

  await click(driver, button('Load More...'));
  await waitFor('two pages', async () => (await loadedItems(driver)) === 48);
  await click(driver, button('Load More...'));
  await waitFor('every mod', async () => (await loadedItems(driver)) === 66);
  assert.equal((await driver.findElements(button('Load More...'))).length, 0, 'nothing more to load');
  const drawn = await driver.executeScript("return document.querySelectorAll('.mod-row').length");
  assert.ok(drawn < 66, `only the rows in view are drawn (${drawn})`);

  await searchFor(driver, 'lantern');
  await waitFor('the search answer', async () => (await loadedItems(driver)) === 2);
  assert.deepEqual((await rowNames(driver)).sort(), ['Lantern Light', 'Lantern Light Redux']);

  await searchFor(driver, '');
  await waitFor('the whole first page again', async () => (await loadedItems(driver)) === 24);
  await click(driver, By.xpath('//*[@aria-label="Tags"]/button[normalize-space()="Audio"]'));
  await waitFor('the audio mods', async () => (await loadedItems(driver)) < 24);
  const audioTags = await driver.executeScript(
    "return [...document.querySelectorAll('.mod-row')].map((row) => [...row.querySelectorAll('.mod-tag')].map((tag) => tag.textContent))",
  );
  assert.ok(audioTags.every((tags) => tags.includes('Audio')), JSON.stringify(audioTags));
  await screenshot(driver, 'mods-browse-tag');
  await click(driver, By.xpath('//*[@aria-label="Tags"]/button[normalize-space()="All"]'));

  await click(driver, By.css('button[aria-label="Grid view"]'));
  await waitFor('the grid', async () => (await driver.findElements(By.css('.mod-card'))).length > 0);
  await screenshot(driver, 'mods-browse-grid');
  await click(driver, By.css('button[aria-label="List view"]'));
});

test('a mod page shows the pictures read through the program, and installs the mod into the game folder', async () => {
  const { driver } = launcher;
  await searchFor(driver, 'Cinder Steppe');
  await waitFor('the one match', async () => (await rowNames(driver)).join() === 'Cinder Steppe');
  await click(driver, By.xpath('//*[contains(@class, "mod-row__name")][normalize-space()="Cinder Steppe"]'));
  await waitForText(driver, '.mod-page__title', 'Cinder Steppe');
  await waitFor('the three pictures', () =>
    driver.executeScript(
      `const shown = [...document.querySelectorAll('.mod-gallery__image')];
       return shown.length === 3 && shown.every((image) => image.tagName === 'IMG' && image.src.startsWith('blob:') && image.naturalWidth > 0)`,
    ),
  );
  await screenshot(driver, 'mods-detail');

  await click(driver, button('Install'));
  await waitFor('the installed version', async () => (await driver.findElements(By.css('.mod-badge--installed'))).length === 1, 60_000);
  const archive = await readFile(join(packages, 'cinder-steppe-1.0.0', 'cinder_steppe.k7z'));
  await waitFor('the map in the game folder', async () => {
    for (const entry of await readdir(gameFolder, { recursive: true, withFileTypes: true })) {
      if (entry.isFile() && sha256(await readFile(join(entry.parentPath, entry.name))) === sha256(archive)) return true;
    }
    return false;
  });
  await screenshot(driver, 'mods-detail-installed');

  await click(driver, button('Back'));
  await waitFor('the Mods tab of the edition', async () => (await loadedItems(driver)) > 0);
});
