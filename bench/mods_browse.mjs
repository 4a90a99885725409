// Times the Mods tab in the real program under Xvfb: showing the catalogue's browse view and scrolling it
// from its first row to its last with 2,000 loaded items against the same with 24, and the same for the
// Installed view with 500 mods against 10. Prints each ratio (long / short; at most 2 is the target).
//   KORVASH_LAUNCHER=… KORVASH_COMMUNITY_SERVER=… node bench/mods_browse.mjs
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startCommunityServer } from '../tests/e2e/support/community_server.mjs';
import { startLauncher, waitFor } from '../tests/e2e/support/launcher.mjs';
import { foldersFor } from '../tests/e2e/support/launcher_with_services.mjs';
import { FRAME_LIMIT, inPage, loadCatalogue, loadedItems, scrollThrough, writeBigCatalogue } from './catalogue.mjs';

const CATALOGUE = 2000;
const INSTALLED = 500;
const RUNS = 7;
const SCROLL_STEPS = 30;

// The installed-mods record of `count` load-ordered mods of the stable edition.
function installedMods(count) {
  const mods = Array.from({ length: count }, (_, i) => ({
    id: `bench-mod-${i + 1}`,
    apiModId: i + 1,
    name: `Bench Mod ${i + 1}`,
    author: 'Bench',
    installedVersion: '1.0.0',
    installedVersionId: i + 1,
    enabled: true,
    loadOrder: i + 1,
    files: [{ filename: `bench_${i + 1}.k7z`, hash: '', type: 'k7z', enabled: true, size: 1024, modified: false }],
    isCustom: false,
    isMap: false,
    installedAt: '2024-01-01T00:00:00.000Z',
  }));
  return JSON.stringify({ state: { channels: { latest: { mods, ignoredFiles: [], lastSyncedAt: null } } }, version: 0 });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the page: from a click on the sub-tab `tab` to the frame drawn with `rows` in it.
const SHOW = `
  const [tab, rows, frameLimit, done] = arguments;
  const frame = () => new Promise((next) => requestAnimationFrame(() => next()));
  const button = [...document.querySelectorAll('.mods-subtabs__tab')].find((b) => b.textContent.startsWith(tab));
  const start = performance.now();
  button.click();
  (async () => {
    for (let frames = 0; !document.querySelector(rows); frames++) {
      if (frames === frameLimit) throw new Error(rows + ' did not show');
      await frame();
    }
    await frame();
    done(performance.now() - start);
  })().catch((error) => done({ error: error.message }));`;

async function measure(driver, { tab, other, rows, lastRow }) {
  const shows = [];
  const scrolls = [];
  for (let run = 0; run < RUNS; run++) {
    await inPage(driver, SHOW, other, '.mods-tab', FRAME_LIMIT);
    shows.push(await inPage(driver, SHOW, tab, rows, FRAME_LIMIT));
    const scrolled = await scrollThrough(driver, rows, SCROLL_STEPS);
    if (scrolled.last !== lastRow) throw new Error(`the last row drawn reads ${scrolled.last}, not ${lastRow}`);
    scrolls.push(scrolled.time);
  }
  return { show: median(shows), scroll: median(scrolls) };
}

async function session(service, mods, run) {
  const folders = await foldersFor(service);
  const launcher = await startLauncher({ folders });
  try {
    const { driver } = launcher;
    await driver.executeScript(
      "localStorage.setItem('installed-mods', arguments[0]); localStorage.setItem('browse-prefs', arguments[1])",
      installedMods(mods),
      JSON.stringify({ state: { activeTab: 'mods', subTab: 'browse' }, version: 0 }),
    );
    await driver.executeScript("location.href = 'korvash://app/index.html'");
    await waitFor('the browse view', async () => (await loadedItems(driver)) > 0, { limit: 30_000 });
    return await run(driver);
  } finally {
    await launcher.close();
    await folders.remove();
  }
}

const data = await mkdtemp(join(tmpdir(), 'korvash-bench-catalogue-'));
let service;
try {
  await writeBigCatalogue(data, CATALOGUE);
  service = await startCommunityServer({ dataFolder: data });
  const browse = (items) =>
    session(service, 10, async (driver) => {
      await loadCatalogue(driver, items);
      return measure(driver, { tab: 'Browse', other: 'Installed', rows: '.mod-row__name', lastRow: `Bench Mod ${CATALOGUE - items + 1}` });
    });
  const installed = (mods) =>
    session(service, mods, (driver) =>
      measure(driver, { tab: 'Installed', other: 'Browse', rows: '.installed-row__title', lastRow: `Bench Mod ${mods}` }),
    );

  const results = [
    ['browse view', await browse(24), await browse(CATALOGUE), `${CATALOGUE} items`, '24'],
    ['installed view', await installed(10), await installed(INSTALLED), `${INSTALLED} mods`, '10'],
  ];
  for (const [view, short, long, many, few] of results) {
    for (const what of ['show', 'scroll']) {
      const ratio = long[what] / short[what];
      console.log(
        `${view}, ${what === 'show' ? 'show' : 'scroll first to last row'}: ${many} ${long[what].toFixed(1)} ms, ` +
          `${few} ${short[what].toFixed(1)} ms, ratio ${ratio.toFixed(2)} (target <= 2)`,
      );
    }
  }
} finally {
  await service?.close();
  await rm(data, { recursive: true, force: true });
}
