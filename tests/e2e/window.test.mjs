// The main window as the window system and the page see it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startLauncher, waitFor } from './support/launcher.mjs';
import { mainWindows } from './support/x11.mjs';

let launcher;
before(async () => {
  launcher = await startLauncher();
});
after(async () => {
  await launcher?.close();
});

test('the window opens at 1250 by 700 without decorations and no smaller than 1000 by 575', async () => {
  const windows = await mainWindows(launcher.display);
  assert.equal(windows.length, 1);
  const [window] = windows;
  assert.equal(window.title, 'Korvash Launcher');
  assert.deepEqual([window.width, window.height], [1250, 700]);
  assert.deepEqual(window.minimum, { width: 1000, height: 575 });
  const [flags, , decorations] = window.motifHints;
  assert.ok(flags & 0x2, 'the hints name the decorations');
  assert.equal(decorations, 0);
});

test('the window cannot be made smaller than its minimum', async () => {
  const { driver } = launcher;
  await driver.manage().window().setRect({ width: 640, height: 400 });
  await waitFor('the resize', async () => (await mainWindows(launcher.display))[0].width !== 1250);
  const [window] = await mainWindows(launcher.display);
  assert.deepEqual([window.width, window.height], [1000, 575]);
});

test('the window shows the stored front end, its module scripts run', async () => {
  const { driver } = launcher;
  assert.equal(await driver.getTitle(), 'Korvash Launcher');
  // The window opens the stored index.html; the page then names its start page "/".
  assert.match(await driver.getCurrentUrl(), /^korvash:\/\/app\/(index\.html)?$/);
  await waitFor('the front end to render', () =>
    driver.executeScript("return document.getElementById('root').childElementCount > 0"),
  );
  const background = await driver.executeScript('return getComputedStyle(document.body).backgroundColor');
  assert.equal(background, 'rgb(12, 12, 12)');
});

test('the page reads its own stored files and keeps local storage', async () => {
  const page = await launcher.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    localStorage.setItem('e2e', 'kept');
    Promise.all([fetch('./index.html'), fetch('./no-such-file.js')])
      .then(async ([found, missing]) => done({
        found: [found.status, found.headers.get('content-type'), (await found.text()).includes('<div id="root">')],
        missing: missing.status,
        storage: localStorage.getItem('e2e'),
        origin: location.origin,
        secure: window.isSecureContext,
      }), (error) => done(String(error)));`);
  assert.deepEqual(page, {
    found: [200, 'text/html', true],
    missing: 404,
    storage: 'kept',
    origin: 'korvash://app',
    secure: true,
  });
});
