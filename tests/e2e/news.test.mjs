// A player reads the news on the start page, opens an article and follows its link to the desktop's
// browser, opens a hostile article that runs and loads nothing, and reads an edition's change log,
// which the distribution server answers with an error page, so the general one shows.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { serveEdition } from './support/dist_server.mjs';
import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { click, overlayGone, screenshot, textOf, waitForText } from './support/page.mjs';
import { installUriHandler } from './support/uri_handler.mjs';

const GENERAL_CHANGE_LOG =
  'Korvash change log\n\n1.0.3\n  - The forge lights the plaza.\n  - Mounts no longer stall on steep boardwalks.\n';

// Records every request that reaches it: nothing of a news text may ever ask it for anything.
async function startBeacon() {
  const hits = [];
  const server = createServer((request, response) => {
    hits.push(request.url);
    response.end('window.__ran = (window.__ran ?? []).concat("fetched script");');
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    hits,
    close: () => new Promise((closed) => server.close(closed)),
  };
}

const hostileNews = (beacon) => ({
  id: 7,
  title: 'Free gold for every player',
  author: 'Not the Korvash Team',
  createdAt: '2025-03-02T10:00:00Z',
  content: [
    'Claim your gold before it runs out!',
    '',
    "<script>window.__ran = (window.__ran ?? []).concat('script')</script>",
    `<script src="${beacon}/evil.js"></script>`,
    '',
    `<p><img src="x" onerror="window.__ran = (window.__ran ?? []).concat('onerror')">`,
    `<iframe src="${beacon}/frame.html"></iframe></p>`,
    '',
    `<a id="claim" href="javascript:window.__ran = (window.__ran ?? []).concat('link')">Claim now</a>`,
  ].join('\n'),
});

// A picture in a news text lives on one of the services; the page shows it from bytes the framework read.
const FORGE_PICTURE = 'art/forge.svg';
const pictureNews = (dist) => ({
  id: 8,
  title: 'The forge, drawn',
  author: 'Korvash Team',
  content: `The forge at dusk:\n\n![The forge](${new URL(dist.manifestUrl).origin}/lr1/x86_64/latest/files/${FORGE_PICTURE})`,
});

let beacon;
let dist;
let launcher;
let opened;
let handlersSettled;
before(async () => {
  beacon = await startBeacon();
  dist = await serveEdition({
    files: {
      'korvash.exe': Buffer.from('MZ stand-in'),
      [FORGE_PICTURE]: Buffer.from(
        '<svg xmlns="http://www.w3.org/2000/svg" width="320" height="120"><rect width="320" height="120" fill="#c06600"/></svg>',
      ),
    },
    changeLog: '\n<!DOCTYPE html>\n<html><body><h1>502 Bad Gateway</h1></body></html>\n',
    generalChangeLog: GENERAL_CHANGE_LOG,
  });
  launcher = await startWithServices({
    community: { news: [pictureNews(dist), hostileNews(beacon.url)] },
    distribution: new URL(dist.manifestUrl).origin,
    prepare: async (folders) => ({ opened, settled: handlersSettled } = await installUriHandler(folders)),
  });
  await overlayGone(launcher.driver);
});
after(async () => {
  await launcher?.close();
  await dist?.close();
  await beacon?.close();
});

const card = (title) =>
  By.xpath(
    `//a[contains(@class, "news-card")][.//*[contains(@class, "news-card__title")][normalize-space() = "${title}"]]`,
  );
const path = () => launcher.driver.executeScript('return location.pathname');
const cardTitles = () =>
  launcher.driver.executeScript(
    "return [...document.querySelectorAll('.news-card__title')].map((title) => title.textContent)",
  );

test('the start page lists the news; an article opens and its link goes to the system browser', async () => {
  const { driver } = launcher;
  await waitFor('the news cards', async () => (await cardTitles()).length === 4);
  assert.deepEqual(await cardTitles(), [
    'The forge, drawn',
    'Free gold for every player',
    'Patch 1.0.3: the forge burns brighter',
    'Mod spotlight: Ember HUD',
  ]);
  await screenshot(driver, 'news-list');
  await click(driver, By.xpath('//button[normalize-space() = "Load More..."]'));
  await waitFor('all eight cards', async () => (await cardTitles()).length === 8);
  assert.equal(await driver.executeScript("return !!document.querySelector('.news-list__more')"), false);

  await click(driver, card('Patch 1.0.3: the forge burns brighter'));
  await waitForText(driver, '.news-page__title', 'Patch 1.0.3: the forge burns brighter');
  assert.equal(await path(), '/news/6');
  assert.equal(await textOf(driver, '.news-author__name'), 'Korvash Team');
  await screenshot(driver, 'news-article');

  const before = (await opened()).length;
  await click(driver, By.linkText('change log'));
  await waitFor('the link to reach the system browser', async () => (await opened()).length === before + 1);
  assert.equal((await opened()).at(-1), 'https://community.korvash.net/changelog');
  assert.equal(await path(), '/news/6');
  assert.equal((await driver.getAllWindowHandles()).length, 1);

  await click(driver, By.xpath('//button[normalize-space() = "RETURN"]'));
  await waitFor('the start page again', async () => (await path()) === '/');
});

test('a picture of a news text shows from the bytes the framework read', async () => {
  const { driver } = launcher;
  await click(driver, card('The forge, drawn'));
  const picture = () =>
    driver.executeScript(`const picture = document.querySelector('.news-article__body img');
      return picture && { src: picture.getAttribute('src'), width: picture.naturalWidth, alt: picture.alt };`);
  await waitFor('the picture to show', async () => (await picture())?.width > 0);
  assert.match((await picture()).src, /^blob:/);
  assert.equal((await picture()).alt, 'The forge');
  await click(driver, By.xpath('//button[normalize-space() = "RETURN"]'));
  await waitFor('the start page again', async () => (await path()) === '/');
});

test('a hostile news text runs nothing and loads nothing', async () => {
  const { driver } = launcher;
  await click(driver, card('Free gold for every player'));
  await waitForText(driver, '.news-article__body p', 'Claim your gold before it runs out!');
  const before = (await opened()).length;
  await click(driver, By.id('claim'));
  // What a script, a failing picture's handler, a load or the link could do, were any left, it has done
  // once every picture has loaded or failed, two frames have been drawn, a round trip through the bridge
  // has come back after the click and every address handler started meanwhile has ended.
  await waitFor('the pictures to load or fail', () =>
    driver.executeScript("return [...document.querySelectorAll('.news-article__body img')].every((picture) => picture.complete)"),
  );
  await driver.executeAsyncScript('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))');
  assert.equal((await launcher.invoke('get_os')).ok, true);
  await handlersSettled();
  await screenshot(driver, 'news-hostile');

  assert.equal(await driver.executeScript('return window.__ran ?? null'), null);
  const body = await driver.executeScript(`const body = document.querySelector('.news-article__body');
    return { scripts: body.querySelectorAll('script, iframe').length, html: body.innerHTML };`);
  assert.equal(body.scripts, 0);
  assert.doesNotMatch(body.html, /onerror|javascript:/i);
  assert.deepEqual(beacon.hits, []);
  assert.equal((await opened()).length, before);
  assert.equal(await path(), '/news/7');

  await click(driver, By.xpath('//button[normalize-space() = "RETURN"]'));
  await waitFor('the start page again', async () => (await path()) === '/');
});

test('an edition’s change log answered with an HTML page gives way to the general one', async () => {
  const { driver } = launcher;
  await click(driver, By.linkText('View Changelog'));
  await waitForText(driver, '.changelog__text', GENERAL_CHANGE_LOG);
  assert.equal(await path(), '/changelog/stable');
  assert.equal(await textOf(driver, '.news-badge--channel'), 'Community Edition');
  assert.equal(await textOf(driver, '.news-page__title'), 'Changelog');
  await screenshot(driver, 'changelog');
});
