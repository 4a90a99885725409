// Addresses leave the launcher for the desktop's own programs, after the check of what may leave:
// the page's requests and the links and windows it would open beside itself.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startLauncher, userFolders, waitFor } from './support/launcher.mjs';
import { installUriHandler } from './support/uri_handler.mjs';
import { mainWindows } from './support/x11.mjs';

let folders;
let launcher;
let opened;
let handlersSettled;
before(async () => {
  folders = await userFolders();
  ({ opened, settled: handlersSettled } = await installUriHandler(folders));
  launcher = await startLauncher({ folders });
});
after(async () => {
  await launcher?.close();
  await folders?.remove();
});

test('framework:shell|open hands a web, mail or telephone address to its handler and refuses others', async () => {
  const accepted = ['https://community.korvash.net/news/7?lang=en', 'mailto:player@example.org', 'tel:004912345'];
  for (const path of accepted) {
    assert.deepEqual(await launcher.invoke('framework:shell|open', { path }), { ok: true, value: null }, path);
  }
  await waitFor('the handler to get every address', async () => (await opened()).length === accepted.length);
  assert.deepEqual((await opened()).sort(), [...accepted].sort());

  for (const path of ['file:///etc/passwd', 'javascript:alert(1)', 'https://korvash.net/a b']) {
    const answer = await launcher.invoke('framework:shell|open', { path });
    assert.equal(answer.ok, false, path);
    assert.match(answer.error, new RegExp(path.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')));
  }
  assert.deepEqual(await launcher.invoke('framework:shell|open', { path: 42 }), {
    ok: false,
    error: 'The address to open must be text.',
  });
  // A refused address is answered without a launch; a launched one is answered once its handler started.
  await handlersSettled();
  assert.equal((await opened()).length, accepted.length, 'a refused address reached the handler');
});

test('a link with target _blank and window.open go to the handler, never to a second window', async () => {
  const before = (await opened()).length;
  await launcher.driver.executeScript(`
    const link = document.createElement('a');
    link.href = 'https://community.korvash.net/mods/12';
    link.target = '_blank';
    link.rel = 'noreferrer noopener nofollow';
    link.id = 'e2e-link';
    // Above the launcher's own layout, which fills the window.
    link.style.cssText = 'position: fixed; top: 60px; left: 360px; z-index: 2147483647';
    link.textContent = 'a mod';
    document.body.append(link);`);
  await launcher.driver.findElement({ id: 'e2e-link' }).click();
  await waitFor('the link to reach the handler', async () => (await opened()).length === before + 1);
  // window.open is only for a page's own gesture; a click on a button gives it one.
  await launcher.driver.executeScript(`
    const button = document.createElement('button');
    button.id = 'e2e-open';
    button.style.cssText = 'position: fixed; top: 100px; left: 360px; z-index: 2147483647';
    button.textContent = 'open';
    button.onclick = () => { window.__opened = window.open('https://dist.korvash.net/changelog.txt'); };
    document.body.append(button);`);
  await launcher.driver.findElement({ id: 'e2e-open' }).click();
  await waitFor('window.open to reach the handler', async () => (await opened()).length === before + 2);
  assert.deepEqual((await opened()).slice(before), [
    'https://community.korvash.net/mods/12',
    'https://dist.korvash.net/changelog.txt',
  ]);
  assert.equal(await launcher.driver.executeScript('return window.__opened'), null);
  assert.equal((await mainWindows(launcher.display)).length, 1);
  assert.equal((await launcher.driver.getAllWindowHandles()).length, 1);
  assert.match(await launcher.driver.getCurrentUrl(), /^korvash:\/\/app\//);
});

test('a mail address reaches its handler with only the fields that fill in the message', async () => {
  const before = (await opened()).length;
  const path = 'mailto:team@korvash.net?subject=Bug&attach=/etc/passwd&body=Hello&Attachment=/etc/shadow&cc=a@b.net';
  assert.deepEqual(await launcher.invoke('framework:shell|open', { path }), { ok: true, value: null });
  await waitFor('the handler to get the address', async () => (await opened()).length === before + 1);
  assert.deepEqual((await opened()).slice(before), ['mailto:team@korvash.net?subject=Bug&body=Hello&cc=a@b.net']);
});
