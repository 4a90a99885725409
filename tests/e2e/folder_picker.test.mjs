// The desktop's folder chooser, as the page opens it to pick an install folder.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { run, startLauncher, waitFor } from './support/launcher.mjs';
import { mainWindows, xdotool } from './support/x11.mjs';

const title = 'Choose Install Location';

let launcher;
before(async () => {
  launcher = await startLauncher({ windowManager: true });
});
after(async () => {
  await launcher?.close();
});

// Opens the chooser and waits for it to show; the answer comes once it closes.
async function openChooser(args) {
  const answer = launcher.invoke('framework:dialog|pick_folder', args);
  let chooser;
  await waitFor('the chooser to show', async () => {
    chooser = (await mainWindows(launcher.display)).find((window) => window.title === args.title);
    return chooser !== undefined;
  });
  return { answer, chooser };
}

const transientFor = async (id) => {
  const { stdout } = await run('xprop', ['-id', id, 'WM_TRANSIENT_FOR'], {
    env: { PATH: process.env.PATH, DISPLAY: launcher.display },
  });
  return stdout.match(/window id # (0x[0-9a-f]+)/)?.[1];
};

test('the chooser is titled as asked and modal to the main window; cancelling it answers null', async () => {
  const [main] = await mainWindows(launcher.display);
  await launcher.driver.executeScript(
    "window.__presses = 0; document.addEventListener('mousedown', () => window.__presses++);",
  );
  const clickBesideChooser = async () => {
    await xdotool(launcher.display, 'mousemove', String(main.x + 10), String(main.y + 350));
    await xdotool(launcher.display, 'click', '1');
  };
  const { answer, chooser } = await openChooser({ title });
  assert.equal(Number(await transientFor(chooser.id)), Number(main.id));
  await clickBesideChooser();
  await xdotool(launcher.display, 'windowactivate', '--sync', chooser.id, 'key', 'Escape');
  assert.deepEqual(await answer, { ok: true, value: null });
  await waitFor('the chooser to close', async () => (await mainWindows(launcher.display)).length === 1);
  assert.equal(await launcher.driver.executeScript('return window.__presses'), 0, 'the page took a press');
  await clickBesideChooser();
  await waitFor('the page to take the press', async () => (await launcher.driver.executeScript('return window.__presses')) === 1);
});

test('the chooser starts in the given folder, and choosing it answers its path', async () => {
  const games = join(launcher.folders.root, 'Korvash Games');
  await mkdir(join(games, 'inside'), { recursive: true });
  const { answer, chooser } = await openChooser({ title, defaultPath: games });
  // With nothing selected, Select picks the folder shown.
  await xdotool(launcher.display, 'windowactivate', '--sync', chooser.id, 'key', 'alt+s');
  assert.deepEqual(await answer, { ok: true, value: games });
});
