// Asking the main window to close, as the page's close fallback and the window system do: the launcher
// lives on in the tray, unless it is installing its own update.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { alive, startLauncher, waitFor } from './support/launcher.mjs';
import { mainWindows } from './support/x11.mjs';

let launcher;
before(async () => {
  launcher = await startLauncher();
});
after(async () => {
  await launcher?.close();
});

test('a close request hides the window; the program and its page go on', async () => {
  assert.deepEqual(await launcher.invoke('framework:window|close'), { ok: true, value: null });
  await waitFor('the window to hide', async () => (await mainWindows(launcher.display)).length === 0);
  assert.deepEqual(await launcher.invoke('framework:window|is_visible'), { ok: true, value: false });
  assert.equal(alive(launcher.pid), true);
  assert.deepEqual(await launcher.invoke('is_game_running', { profile: 'latest' }), { ok: true, value: false });
});

test('while the launcher updates itself, a close request closes the window and ends the program', async () => {
  assert.deepEqual(await launcher.invoke('set_updating_launcher'), { ok: true, value: null });
  // The page goes with the window, maybe before the driver hears back from it.
  await launcher.driver.executeScript("window.__KORVASH__.invoke('framework:window|close')").catch(() => {});
  await waitFor('the program to end', () => !alive(launcher.pid));
});
