// Toasts: show_notification through the page's bridge reaches the desktop's notification server, and a
// click on the notification brings the launcher's window back.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startLauncher, waitFor } from './support/launcher.mjs';
import { startNotificationServer } from './support/notification_server.mjs';
import { mainWindows } from './support/x11.mjs';

let launcher;
let server;
before(async () => {
  launcher = await startLauncher();
  server = await startNotificationServer(launcher.busAddress);
});
after(async () => {
  await launcher?.close();
});

// Shows one toast per text pair; answers the notifications they became, in the order given.
async function showToasts(...toasts) {
  const before = server.notifications().length;
  for (const [title, body] of toasts) {
    assert.deepEqual(await launcher.invoke('show_notification', { title, body }), { ok: true, value: null });
  }
  let shown;
  await waitFor('the notifications', () => (shown = server.notifications().slice(before)).length >= toasts.length);
  assert.equal(shown.length, toasts.length);
  // Each toast has a thread of its own, so they may arrive in either order.
  return toasts.map(([title]) => shown.find((notification) => notification.summary === title));
}

test('each toast is a notification of its own with a click action, its title as written, its body escaped', async () => {
  const shown = await showToasts(
    ['Download complete', 'Korvash CE is ready to play.'],
    ['Mods & "maps" <new>', 'The <b>pack</b> & "more"'],
  );
  const expected = { app_name: 'net.korvash.launcher', actions: ['default', 'Open'] };
  assert.deepEqual(
    shown.map(({ id, ...notification }) => notification),
    [
      { ...expected, summary: 'Download complete', body: 'Korvash CE is ready to play.' },
      { ...expected, summary: 'Mods & "maps" <new>', body: 'The &lt;b&gt;pack&lt;/b&gt; &amp; &quot;more&quot;' },
    ],
  );
  assert.notEqual(shown[0].id, shown[1].id);
});

test('a server that reads no markup gets the body as written', async () => {
  await server.setCapabilities(['actions', 'body']);
  const [shown] = await showToasts(['Update', 'Patch <1.2> & fixes']);
  assert.equal(shown.body, 'Patch <1.2> & fixes');
});

test('a click on a toast brings the hidden window back', async () => {
  const [shown] = await showToasts(['Download complete', 'Korvash Legacy is ready to play.']);
  assert.deepEqual(await launcher.invoke('framework:window|hide'), { ok: true, value: null });
  await waitFor('the window to hide', async () => (await mainWindows(launcher.display)).length === 0);

  await server.click(shown.id);
  await waitFor('the window to show', async () => (await launcher.invoke('framework:window|is_visible')).value);
  await waitFor('the window on the screen', async () => (await mainWindows(launcher.display)).length === 1);
});
