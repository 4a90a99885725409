// A second start of the program while one runs.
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

test('a second start hands over to the running program and ends without a window', async () => {
  const second = await launcher.runAgain();
  assert.equal(second.code, 0, second.stderr);
  const windows = await mainWindows(launcher.display);
  assert.deepEqual(
    windows.map((window) => window.pid),
    [launcher.pid],
  );
});

test('a second start brings the hidden window back', async () => {
  await launcher.invoke('framework:window|hide');
  assert.deepEqual(await mainWindows(launcher.display), []);
  const second = await launcher.runAgain();
  assert.equal(second.code, 0, second.stderr);
  await waitFor('the window to show', async () => (await launcher.invoke('framework:window|is_visible')).value);
  assert.equal((await mainWindows(launcher.display)).length, 1);
});
