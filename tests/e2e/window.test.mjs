// The main window as the window system and the page see it, with a window manager on the display as
// a player's desktop has.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startLauncher, waitFor } from './support/launcher.mjs';
import { mainWindows, windowState, xdotool } from './support/x11.mjs';

let launcher;
before(async () => {
  launcher = await startLauncher({ windowManager: true });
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

// What the page asks of its window, what the window system must then show, and what the page hears
// back. A minimised window still counts as visible; a second start brings it back, as from the tray.
test('the window calls change the window as the window system keeps it', async () => {
  const [{ id }] = await mainWindows(launcher.display);
  const state = () => windowState(launcher.display, id);
  const normal = await state();
  const maximized = (window) => window.netStates.filter((name) => name.startsWith('MAXIMIZED')).join(' ');
  const cases = [
    {
      call: 'maximize',
      shows: (window) => maximized(window) === 'MAXIMIZED_HORZ MAXIMIZED_VERT' && window.width === 1920,
      answers: { maximized: true, visible: true },
    },
    {
      call: 'unmaximize',
      shows: (window) => maximized(window) === '' && window.width === normal.width && window.height === normal.height,
      answers: { maximized: false, visible: true },
    },
    { call: 'minimize', shows: (window) => window.wmState === 'Iconic', answers: { maximized: false, visible: true } },
    {
      call: 'hide',
      shows: (window) => window.wmState === 'Withdrawn' && !window.mapped,
      answers: { maximized: false, visible: false },
    },
  ];
  const answers = async () => ({
    maximized: (await launcher.invoke('framework:window|is_maximized')).value,
    visible: (await launcher.invoke('framework:window|is_visible')).value,
  });
  for (const { call, shows, answers: expected } of cases) {
    assert.deepEqual(await launcher.invoke(`framework:window|${call}`), { ok: true, value: null }, call);
    await waitFor(`the window system to show ${call}`, async () => shows(await state()));
    assert.deepEqual(await answers(), expected, call);
    if (!expected.visible || call === 'minimize') {
      assert.equal((await launcher.runAgain()).code, 0);
      await waitFor(`the window back after ${call}`, async () => {
        const window = await state();
        return window.wmState === 'Normal' && window.mapped;
      });
    }
  }
});

// The title bar asks for the move a little after the press, while the button is down.
test('start_dragging moves the window from the press that began it, and only while it is held', async () => {
  const [{ id }] = await mainWindows(launcher.display);
  const place = async () => {
    const { x, y } = await windowState(launcher.display, id);
    return { x, y };
  };
  const press = async (at) => {
    await xdotool(launcher.display, 'mousemove', String(at.x), String(at.y));
    await xdotool(launcher.display, 'mousedown', '1');
  };
  const release = () => xdotool(launcher.display, 'mouseup', '1');
  const settled = async () => {
    let last;
    await waitFor(
      'the window to stay put',
      async () => {
        const now = await place();
        const still = last?.x === now.x && last?.y === now.y;
        last = now;
        return still;
      },
      { every: 200 },
    );
    return last;
  };

  // Held: the window follows the pointer as far as it went from the press, the part moved before the
  // call included.
  const start = await place();
  const pressedAt = { x: start.x + 300, y: start.y + 10 };
  await press(pressedAt);
  await xdotool(launcher.display, 'mousemove', String(pressedAt.x + 20), String(pressedAt.y));
  assert.deepEqual(await launcher.invoke('framework:window|start_dragging'), { ok: true, value: null });
  await xdotool(launcher.display, 'mousemove', String(pressedAt.x + 120), String(pressedAt.y + 60));
  // Released only once the window is there: on a busy machine the window manager may take the release
  // before the last motion, and the window would stop short of where the pointer went.
  const followed = { x: start.x + 120, y: start.y + 60 };
  let last;
  await waitFor('the window to follow the pointer', async () => {
    last = await place();
    return last.x === followed.x && last.y === followed.y;
  }).catch(() => assert.deepEqual(last, followed));
  await release();
  const moved = await settled();
  assert.deepEqual(moved, followed);

  // Let go before the call: nothing moves, and the press is not used again.
  await press({ x: moved.x + 300, y: moved.y + 10 });
  await release();
  assert.deepEqual(await launcher.invoke('framework:window|start_dragging'), { ok: true, value: null });
  await xdotool(launcher.display, 'mousemove', String(moved.x + 500), String(moved.y + 200));
  assert.deepEqual(await settled(), moved);
});
