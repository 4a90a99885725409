// Takes a screenshot of the real program's window, for people looking at a screen of the launcher.
//   KORVASH_LAUNCHER=<program> node tests/e2e/screenshot.mjs <out.png> [options]
// Options:
//   --path <route>         go to a route of the page before the screenshot
//   --storage <key>=<json> put a local-storage value in place before the page loads again
//   --data-home-file       make XDG_DATA_HOME a plain file, so the core's init fails
//   --click <selector>     click an element of the page
//   --hover <selector>     rest the pointer on an element of the page
//   --wait <ms>            wait this long before the screenshot (default 1500)
//   --early                load the page again and take the screenshot while its loading overlay shows
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

import { startLauncher, userFolders, waitFor } from './support/launcher.mjs';
import { windowPicture } from './support/page.mjs';
import { pointAt } from './support/x11.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    path: { type: 'string' },
    storage: { type: 'string', multiple: true, default: [] },
    'data-home-file': { type: 'boolean', default: false },
    click: { type: 'string' },
    hover: { type: 'string' },
    wait: { type: 'string', default: '1500' },
    early: { type: 'boolean', default: false },
  },
});
const [out] = positionals;
if (!out) throw new Error('usage: screenshot.mjs <out.png> [--path route] [--storage key=json] [--data-home-file] [--click selector] [--hover selector] [--wait ms] [--early]');

const folders = await userFolders();
if (values['data-home-file']) {
  folders.env.XDG_DATA_HOME = join(folders.root, 'data-is-a-file');
  await writeFile(folders.env.XDG_DATA_HOME, '');
}
const launcher = await startLauncher({ folders });
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
try {
  const { driver } = launcher;
  if (values.storage.length > 0 || values.early) {
    for (const entry of values.storage) {
      const split = entry.indexOf('=');
      await driver.executeScript('localStorage.setItem(arguments[0], arguments[1])', entry.slice(0, split), entry.slice(split + 1));
    }
    // The page names itself "/" once started; the program's window opens it by its file name.
    await driver.executeScript("location.href = 'korvash://app/index.html'");
  }
  if (values.early) {
    await waitFor('the loading overlay', () => driver.executeScript("return !!document.querySelector('.loading-overlay')"));
  } else {
    await sleep(1000);
    if (values.path) {
      await driver.executeScript(
        "history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))",
        values.path,
      );
    }
    if (values.click) await driver.findElement({ css: values.click }).click();
    if (values.hover) await pointAt(launcher, { css: values.hover });
    await sleep(Number(values.wait));
  }
  await writeFile(out, await windowPicture(driver), 'base64');
  console.log(`wrote ${out}`);
} finally {
  await launcher.close();
  await folders.remove();
}
