// Drives the real program under Xvfb (through the end-to-end tests' helpers) against the stand-in
// community and distribution services: reads its memory once the start page shows and has settled, then
// clicks through a player's hour pressed into minutes (the Mods tab with the whole long catalogue loaded
// and scrolled, page changes through every route, installs and uninstalls of an edition, mods installed
// and removed, every news article opened), goes back to the start page, lets it idle and reads the
// memory again. Prints both and their ratio. Run by bench/memory_growth.sh, which sets the environment.
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { demoPlayer } from '../tests/e2e/support/community_server.mjs';
import { serveEdition } from '../tests/e2e/support/dist_server.mjs';
import { startKeyring } from '../tests/e2e/support/keyring.mjs';
import { waitFor } from '../tests/e2e/support/launcher.mjs';
import { startWithServices } from '../tests/e2e/support/launcher_with_services.mjs';
import { button, click, dialog, field, localStorageOf, overlayGone, sidebar, type, waitForText } from '../tests/e2e/support/page.mjs';
import { loadCatalogue, loadedItems, scrollThrough, writeBigCatalogue } from './catalogue.mjs';

const CATALOGUE = 2000;
const PAGE_CHANGES = 30;
const EDITION_INSTALLS = 5;
const MODS = 20;
// How long the window idles on the start page before its memory is read: time for the page's
// collector to run as it does in a window left alone.
const IDLE_SECONDS = Number(process.env.KORVASH_BENCH_IDLE_SECONDS ?? 30);
const target = 1.15;
const profile = 'latest';
const treeMemory = fileURLToPath(new URL('tree_memory.sh', import.meta.url));

// The memory of the program's process tree once it has settled, in KiB, as bench/startup.sh reads it,
// in all and by process.
function settledMemory(pid) {
  const script = 'source "$0"; settled_memory "$1"; echo "$memory"; for pid in "${pids[@]}"; do echo "$(cat /proc/$pid/comm) $(memory_of $pid)"; done';
  const [sum, ...each] = execFileSync('bash', ['-c', script, treeMemory, String(pid)], { encoding: 'utf8' }).trim().split('\n');
  const figures = (words) => {
    const [pss, own, rss] = words.map(Number);
    return { pss, own, rss };
  };
  return {
    ...figures(sum.split(' ')),
    processes: each.map((line) => {
      const [name, ...words] = line.split(' ');
      return { name, ...figures(words) };
    }),
  };
}

// Locators as the driver takes them, without its package (which lives with the end-to-end tests).
const css = (selector) => ({ css: selector });
const xpath = (path) => ({ xpath: path });
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const started = Date.now();
// What the benchmark is doing, for the person watching it.
const step = (text) => console.error(`${((Date.now() - started) / 1000).toFixed(0).padStart(4)} s  ${text}`);

// A small edition: the game's executable and some data, enough for an install to download, unpack
// and show its progress.
const edition = {
  'korvash.exe': Buffer.from('MZ stand-in for the game'),
  'data/world.pak': Buffer.alloc(4 << 20, 7),
  'readme.txt': Buffer.from('Read me.\n'),
};

const data = await mkdtemp(join(tmpdir(), 'korvash-bench-memory-'));
let dist;
let launcher;
try {
  await writeBigCatalogue(data, CATALOGUE);
  dist = await serveEdition({ files: edition, profile, generalChangeLog: 'Korvash change log\n\n1.0.0\n  - First.\n' });
  launcher = await startWithServices({
    community: { dataFolder: data },
    distribution: dist.origin,
    beforeStart: startKeyring,
  });
  const { driver } = launcher;
  await driver.manage().setTimeouts({ script: 120_000 });
  await overlayGone(driver);
  const invokeOk = async (command, args = {}) => {
    const reply = await launcher.invoke(command, args);
    if (!reply.ok) throw new Error(`${command} failed: ${reply.error}`);
    return reply.value;
  };
  // Where the edition goes, so that its install asks for no folder (the desktop's chooser is not the page's).
  const games = join(launcher.folders.root, 'Games');
  await mkdir(games);
  await invokeOk('set_download_location', { path: games });
  await invokeOk('set_profile_location', { profile, path: join(games, 'Korvash CE') });
  const gameFolder = await invokeOk('get_game_folder_path', { profile });

  const path = () => driver.executeScript('return location.pathname');
  const toPath = async (expected) => waitFor(`the page ${expected}`, async () => (await path()).toLowerCase() === expected.toLowerCase());
  const sidebarEntry = (key) => css(`a.edition-entry[href="/K7/${key}"]`);
  const editionTab = (name) => button(name, '//*[contains(@class, "edition-tabs")]');

  // The start page with its news shown, as the program opens it.
  async function startPage() {
    await click(driver, sidebarEntry('stable'));
    await toPath('/K7/stable');
    await click(driver, editionTab('News'));
    await waitFor('the news cards', () => driver.executeScript("return document.querySelectorAll('.news-card').length > 0"));
  }
  async function memoryOfStartPage() {
    await sleep(IDLE_SECONDS * 1000);
    return settledMemory(launcher.pid);
  }

  step("the start page's memory");
  const first = await memoryOfStartPage();

  step('the catalogue loaded and scrolled');
  await click(driver, editionTab('Mods'));
  await waitFor('the browse view', async () => (await loadedItems(driver)) > 0, { limit: 30_000 });
  await loadCatalogue(driver, CATALOGUE);
  const scrolled = await scrollThrough(driver, '.mod-row__name', 30);
  if (scrolled.last !== 'Bench Mod 1') throw new Error(`the last row drawn reads ${scrolled.last}, not Bench Mod 1`);
  await driver.executeScript("document.getElementById('content').scrollTop = 0");

  step('signing in');
  // Signed in, so the account page is one of the routes.
  await click(driver, button('Sign In', sidebar));
  await waitForText(driver, '.dialog-layout__title', 'Sign In');
  await type(driver, field('Email'), demoPlayer.email);
  await type(driver, field('Password'), demoPlayer.password);
  await click(driver, button('Sign In', dialog));
  await waitForText(driver, '.user-box__name', demoPlayer.username);

  // Every route, by the clicks that lead there; the settings page has no link, so it is reached as a
  // link would reach it.
  const routes = [
    async () => startPage(),
    async () => {
      await click(driver, sidebarEntry('nightly'));
      await toPath('/K7/nightly');
    },
    async () => {
      await click(driver, xpath(`${sidebar}//a[starts-with(normalize-space(), "Downloads")]`));
      await toPath('/queue');
    },
    async () => {
      await driver.executeScript("history.pushState(null, '', '/settings'); dispatchEvent(new PopStateEvent('popstate'))");
      await waitFor('the settings page', async () => (await driver.findElements(css('.settings-page'))).length === 1);
    },
    async () => {
      await click(driver, css('a[href="/account"]'));
      await toPath('/account');
    },
    async () => {
      await startPage();
      await click(driver, css('a.news-card'));
      await waitFor('the article', async () => (await path()).startsWith('/news/'));
      await waitFor('its text', () => driver.executeScript("return !!document.querySelector('.news-article__body')"));
    },
    async () => {
      await click(driver, sidebarEntry('stable'));
      await click(driver, { linkText: 'View Changelog' });
      await toPath('/changelog/stable');
      await waitFor('the change log', () => driver.executeScript("return !!document.querySelector('.changelog__text')"));
    },
    async () => {
      await click(driver, sidebarEntry('stable'));
      await click(driver, editionTab('Mods'));
      await click(driver, css('.mod-row__name'));
      await waitFor('the mod page', () => driver.executeScript("return !!document.querySelector('.mod-page__title')"));
    },
  ];
  step('page changes');
  for (let change = 0; change < PAGE_CHANGES; change++) await routes[change % routes.length]();

  step('installs and uninstalls of the edition');
  // What the play button reads, without its icons; the button draws its face twice, once per layer.
  const face = () =>
    driver.executeScript("return document.querySelector('.play-button > button .button__base')?.textContent.trim() ?? null");
  const waitForFace = (text) => waitFor(`the play button to read ${text}`, async () => (await face()) === text, { limit: 60_000 });
  await click(driver, sidebarEntry('stable'));
  for (let install = 0; install < EDITION_INSTALLS; install++) {
    await waitForFace('Install');
    await click(driver, css('.play-button > button'));
    await waitForFace('Play');
    await click(driver, css('.play-button__arrow button'));
    await click(driver, xpath('//*[contains(@class, "play-menu__item") and normalize-space() = "Uninstall"]'));
    await click(driver, button('Uninstall', dialog));
    await waitForFace('Install');
  }

  step('mods installed and removed');
  // Each from the catalogue, then removed from the Installed view.
  await mkdir(gameFolder, { recursive: true });
  await click(driver, editionTab('Mods'));
  const subTab = (name) => xpath(`//button[@role="tab"][starts-with(normalize-space(), "${name}")]`);
  const storedMods = async () => JSON.parse((await localStorageOf(driver))['installed-mods'] ?? 'null')?.state.channels[profile]?.mods ?? [];
  const search = css('input[placeholder="Search mods..."]');
  for (let mod = 0; mod < MODS; mod++) {
    // Four digits name one mod alone in the search.
    const name = `Bench Mod ${CATALOGUE - mod}`;
    await click(driver, subTab('Browse'));
    await driver.executeScript('arguments[0].select()', await driver.findElement(search));
    await type(driver, search, name);
    const row = `//*[contains(@class, "mod-row")][.//*[contains(@class, "mod-row__name")][normalize-space()="${name}"]]`;
    await click(driver, button('Install', row));
    await waitFor(`${name} to be installed`, async () => (await storedMods()).some((stored) => stored.name === name), { limit: 60_000 });
    const { id } = (await storedMods()).find((stored) => stored.name === name);
    await click(driver, subTab('Installed'));
    await click(driver, button('Remove', `//*[contains(@class, "installed-row")][@data-mod-id="${id}"]`));
    await waitFor(`${name} to go`, async () => !(await storedMods()).some((stored) => stored.id === id), { limit: 60_000 });
  }

  step('the news articles');
  // The start page with every news card, "Load More..." clicked until there is none.
  async function everyNewsCard() {
    await startPage();
    while (await driver.executeScript("return !!document.querySelector('.news-list__more')")) {
      await click(driver, css('.news-list__more'));
    }
  }
  await everyNewsCard();
  const articles = await driver.executeScript(
    "return [...document.querySelectorAll('a.news-card')].map((card) => card.getAttribute('href'))",
  );
  for (const href of articles) {
    await everyNewsCard();
    await click(driver, css(`a.news-card[href="${href}"]`));
    await toPath(href);
    await waitFor('its text', () => driver.executeScript("return !!document.querySelector('.news-article__body')"));
    await click(driver, xpath('//button[normalize-space() = "RETURN"]'));
  }

  step("the start page's memory again");
  await startPage();
  const second = await memoryOfStartPage();

  const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;
  const line = (label, before, after) =>
    `${`${label}:`.padEnd(24)} ${mib(before).padStart(10)} then ${mib(after).padStart(10)}: ${(after / before).toFixed(2)}x`;
  console.log(`the start page's memory at first and after the hour, each after ${IDLE_SECONDS} s idle:`);
  console.log(line('PSS', first.pss, second.pss));
  console.log(line('  of it anonymous', first.own, second.own));
  console.log(line('RSS', first.rss, second.rss));
  for (const { name, own } of first.processes) {
    const after = second.processes.find((process) => process.name === name);
    if (after) console.log(line(`  anonymous, ${name}`, own, after.own));
  }
  console.log(`target: PSS after the hour at most ${target}x the first`);
} finally {
  await launcher?.close();
  await dist?.close();
  await rm(data, { recursive: true, force: true });
}
