// The long mod catalogue of the benchmarks that drive the Mods tab: a copy of the demo service's data
// with a catalogue of its own, and the browse view loaded to its end by "Load More...".
import { cp, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { demoFolder } from '../tests/e2e/support/community_server.mjs';
import { waitFor } from '../tests/e2e/support/launcher.mjs';

// The demo service's data in `folder` with a catalogue of `count` mods named "Bench Mod <n>", each
// with one small package; the catalogue lists the last one first.
export async function writeBigCatalogue(folder, count) {
  await cp(demoFolder, folder, { recursive: true });
  const mods = Array.from({ length: count }, (_, i) => ({
    id: i + 1,
    slug: `bench-mod-${i + 1}`,
    name: `Bench Mod ${i + 1}`,
    author: 'Bench',
    createdAt: '2024-01-01T00:00:00Z',
    updatedAt: '2024-01-02T00:00:00Z',
    tagIds: [1 + (i % 6)],
    images: [],
    description: 'A mod of the benchmark.',
    versions: [{ id: i + 1, version: '1.0.0', createdAt: '2024-01-01T00:00:00Z', downloadCount: i, package: 'lantern_light.k7z' }],
  }));
  await writeFile(join(folder, 'mods.json'), JSON.stringify(mods));
}

// How many catalogue items the browse view has loaded.
export const loadedItems = (driver) =>
  driver.executeScript("return Number(document.querySelector('.browse__results')?.dataset.items ?? 0)");

// Clicks "Load More..." until the browse view has loaded `count` items.
export async function loadCatalogue(driver, count) {
  while ((await loadedItems(driver)) < count) {
    const before = await loadedItems(driver);
    await driver.executeScript("[...document.querySelectorAll('button')].find((b) => b.textContent === 'Load More...').click()");
    await waitFor('the next page', async () => (await loadedItems(driver)) > before, { limit: 30_000 });
  }
}

// The most frames (about ten seconds) a page script waits for rows to show or for a list to reach its end.
export const FRAME_LIMIT = 600;

// In the page: the content area scrolled from the top to the bottom in equal steps, each step drawn.
const SCROLL = `
  const [steps, rows, frameLimit, done] = arguments;
  const frame = () => new Promise((next) => requestAnimationFrame(() => next()));
  const area = document.getElementById('content');
  (async () => {
    area.scrollTop = 0;
    await frame();
    const start = performance.now();
    const bottom = () => area.scrollHeight - area.clientHeight;
    for (let step = 1; step <= steps; step++) {
      area.scrollTop = (bottom() * step) / steps;
      await frame();
    }
    // Rows measured as they are drawn can make the list longer than estimated: go on to its real end.
    for (let frames = 0; area.scrollTop < bottom() - 1; frames++) {
      if (frames === frameLimit) throw new Error('the list did not reach its end');
      area.scrollTop = bottom();
      await frame();
    }
    await frame();
    const last = [...document.querySelectorAll(rows)].at(-1);
    done({ time: performance.now() - start, last: last?.textContent ?? '' });
  })().catch((error) => done({ error: error.message }));`;

// Runs a page script that answers through its last argument, failing as it fails.
export async function inPage(driver, script, ...args) {
  const result = await driver.executeAsyncScript(script, ...args);
  if (result?.error) throw new Error(result.error);
  return result;
}

// Scrolls the page's list of `rows` from its first row to its last in `steps` drawn steps: the time it
// took and the text of the last row drawn.
export const scrollThrough = (driver, rows, steps) => inPage(driver, SCROLL, steps, rows, FRAME_LIMIT);
