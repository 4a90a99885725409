// The stand-in community service answers records of another shape than the launcher reads: the frame,
// the sidebar and the edition page stay, each failing view shows its failure text, and once the service
// is mended a restart shows the fresh records. A news article that styles itself over the window stays
// in its box, and Close still hides the window.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { button, click, localStorageOf, overlayGone, screenshot, textOf, waitForText } from './support/page.mjs';
import { installUriHandler } from './support/uri_handler.mjs';
import { pressOn } from './support/x11.mjs';

const OVERLAYING_ARTICLE = {
  id: 9,
  title: 'A page over the page',
  author: 'Not the Korvash Team',
  content: [
    'Look at this.',
    '',
    '<style>.title-bar, .sidebar { display: none !important }</style>',
    '<a id="cover" href="https://korvash.invalid/" style="position: fixed; inset: 0; z-index: 99999; background: #c00">',
    'Everything</a>',
  ].join('\n'),
};

// One malformed record of each list the start page and the Mods tab read.
const MALFORMED = {
  '/api/news': 'reply:{"items":{"title":{"text":"an object"}}}',
  '/api/mods': 'reply:{"items":"none","totalCount":1}',
};

let launcher;
let opened;
before(async () => {
  launcher = await startWithServices({
    community: {
      news: [OVERLAYING_ARTICLE],
      failures: Object.entries(MALFORMED).map(([pattern, answer]) => `${pattern}=${answer}`),
    },
    prepare: async (folders) => ({ opened } = await installUriHandler(folders)),
  });
  await overlayGone(launcher.driver);
  // The stable edition gets a game folder, so that its Mods tab reads the catalogue.
  const installFolder = join(launcher.folders.root, 'Games', 'latest');
  assert.equal((await launcher.invoke('set_profile_location', { profile: 'latest', path: installFolder })).ok, true);
  await mkdir((await launcher.invoke('get_game_folder_path', { profile: 'latest' })).value, { recursive: true });
});
after(async () => {
  await launcher?.close();
});

const visible = (css) =>
  launcher.driver.executeScript(
    `const element = document.querySelector(arguments[0]);
     if (!element) return false;
     const box = element.getBoundingClientRect();
     return getComputedStyle(element).display !== 'none' && box.width > 0 && box.height > 0;`,
    css,
  );
const cardTitles = () =>
  launcher.driver.executeScript("return [...document.querySelectorAll('.news-card__title')].map((title) => title.textContent)");
const loadedItems = () =>
  launcher.driver.executeScript("return Number(document.querySelector('.browse__results')?.dataset.items ?? 0)");

test('malformed records leave the frame standing and show each view its failure text', async () => {
  const { driver } = launcher;
  // Each read is tried 3 more times (1 s, 2 s, 4 s) before the view gives up.
  await waitFor('the news failure', async () => /^An error has occurred: Error: /.test((await textOf(driver, '.news-status')) ?? ''), {
    limit: 30000,
  });
  assert.match(await textOf(driver, '.news-status'), /the news is not readable: items/);
  for (const part of ['.title-bar', 'aside.sidebar', '.play-button']) assert.ok(await visible(part), part);
  assert.ok(await driver.findElement(By.css('.play-button > button')).isEnabled());
  await screenshot(driver, 'remote-records-news-failure');

  await click(driver, button('Mods'));
  await waitForText(driver, '.browse__note--error', 'Failed to load mods.');
  assert.ok(await visible('.title-bar'));
  await screenshot(driver, 'remote-records-mods-failure');
  // Nothing of either reply was stored for the next start.
  await driver.executeAsyncScript('setTimeout(arguments[0], 1100)');
  const stored = JSON.parse((await localStorageOf(driver))['remote-reads-cache'] ?? '{"clientState":{"queries":[]}}');
  const storedKinds = stored.clientState.queries.map((query) => query.queryKey[0]);
  assert.ok(!storedKinds.includes('NewsIndex') && !storedKinds.includes('ModsList'), JSON.stringify(storedKinds));
});

test('once the service is mended, a restart shows the fresh records', async () => {
  for (const pattern of Object.keys(MALFORMED)) await launcher.community.fail(pattern, 'off');
  await launcher.restart();
  const { driver } = launcher;
  await overlayGone(driver);
  // The edition page opens on the tab it was left on.
  await waitFor('the first page of the catalogue', async () => (await loadedItems()) === 24);
  await click(driver, button('News'));
  await waitFor('the fresh news', async () => (await cardTitles()).length === 4);
  assert.equal((await cardTitles())[0], OVERLAYING_ARTICLE.title);
});

test('an article styled over the window stays in its box, and Close hides the window', async () => {
  const { driver } = launcher;
  await click(
    driver,
    By.xpath(`//a[contains(@class, "news-card")][.//*[normalize-space() = "${OVERLAYING_ARTICLE.title}"]]`),
  );
  await waitForText(driver, '.news-page__title', OVERLAYING_ARTICLE.title);
  await waitFor('the article text', async () => ((await textOf(driver, '.news-article__body')) ?? '').includes('Everything'));
  await screenshot(driver, 'remote-records-overlaying-article');

  const article = await driver.executeScript(`const body = document.querySelector('.news-article__body');
    const link = body.querySelector('#cover');
    const box = link.getBoundingClientRect();
    return { styles: body.querySelectorAll('style, [style], [class]').length, linkTop: box.top, linkWidth: box.width,
             windowWidth: innerWidth };`);
  assert.equal(article.styles, 0);
  assert.ok(article.linkWidth < article.windowWidth, JSON.stringify(article));
  assert.ok(await visible('.title-bar'));
  assert.ok(await visible('aside.sidebar'));

  const before = (await opened()).length;
  await pressOn(launcher, '.title-bar__button[aria-label="Close"]');
  await waitFor('the window to be hidden', async () => {
    const reply = await launcher.invoke('framework:window|is_visible');
    return reply.ok && reply.value === false;
  });
  assert.equal((await opened()).length, before);
});
