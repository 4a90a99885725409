// The front end's frame in the real window: the loading overlay gives way to the start page, and the
// title bar, pressed with the pointer as a player does, minimizes, hides and maximizes the window as
// the window manager sees it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { button, overlayGone, screenshot, sidebar } from './support/page.mjs';
import { mainWindows, pressOn as pressOnPage, windowState } from './support/x11.mjs';

let launcher;
before(async () => {
  launcher = await startWithServices({ windowManager: true });
});
after(async () => {
  await launcher?.close();
});

test('the loading overlay goes and the start page shows in the frame', async () => {
  const { driver } = launcher;
  await overlayGone(driver);
  await waitFor('the Sign In button', async () => (await driver.findElements(button('Sign In', sidebar))).length === 1);
  assert.equal(await driver.getCurrentUrl(), 'korvash://app/');
  await screenshot(driver, 'start-page');
  const look = await driver.executeScript(`
    const style = (css) => getComputedStyle(document.querySelector(css));
    const box = (css) => document.querySelector(css).getBoundingClientRect();
    const signIn = [...document.querySelectorAll('.sidebar button')].find((b) => b.textContent.includes('Sign In'));
    return {
      titleBar: [box('.title-bar').top, box('.title-bar').height, box('.title-bar').width, style('.title-bar').backgroundColor],
      titleText: [document.querySelector('.title-bar__name').textContent, style('.title-bar__name').fontWeight],
      logo: [box('.title-bar__logo').height, document.querySelector('.title-bar__logo').alt],
      sidebar: [box('.sidebar').width, style('.sidebar').backgroundColor, style('.sidebar').paddingLeft],
      content: box('#content').left,
      signIn: [signIn.getBoundingClientRect().height, getComputedStyle(signIn.querySelector('.button__fill')).backgroundColor],
    };`);
  assert.deepEqual(look, {
    titleBar: [0, 30, 1250, 'rgb(255, 174, 0)'],
    titleText: ['Korvash Launcher', '700'],
    logo: [18, 'Korvash'],
    sidebar: [300, 'rgb(12, 12, 12)', '15px'],
    content: 300,
    signIn: [38, 'rgb(255, 184, 0)'],
  });
});

const pressOn = (css, presses) => pressOnPage(launcher, css, presses);

const mainWindowId = async () => (await mainWindows(launcher.display))[0].id;
const maximized = (state) => state.netStates.includes('MAXIMIZED_HORZ') && state.netStates.includes('MAXIMIZED_VERT');

// From now on the page keeps the time on its clock of each press in the window, and counts the releases.
const watchPresses = () =>
  launcher.driver.executeScript(`
    window.__presses = [];
    window.__releases = 0;
    addEventListener('mousedown', () => window.__presses.push(performance.now()));
    addEventListener('mouseup', () => (window.__releases += 1));`);

// Resolves `ms` milliseconds after the last press that the page saw, by its clock.
const afterLastPress = (ms) =>
  launcher.driver.executeAsyncScript(
    'setTimeout(arguments[1], Math.max(0, window.__presses.at(-1) + arguments[0] - performance.now()))',
    ms,
  );

// Resolves once the page has seen `releases` releases and the program has done what the last press had
// the page ask of it. A press that toggles the window asks at once, in two calls one after the other (is
// it maximized? then maximize or restore): two round trips through the bridge after it come after both.
async function pressHandled(releases) {
  await waitFor('the page to see the release', () =>
    launcher.driver.executeScript('return window.__releases >= arguments[0]', releases),
  );
  for (let trip = 0; trip < 2; trip++) await launcher.invoke('framework:window|is_maximized');
}

test('a double press on the title maximizes and restores the window, a later single press does not', async () => {
  const id = await mainWindowId();
  const state = () => windowState(launcher.display, id);
  const normal = await state();
  assert.equal(maximized(normal), false);
  await watchPresses();

  await pressOn('.title-bar__name', 2);
  await waitFor('the window to be maximized', async () => maximized(await state()));
  assert.deepEqual((await launcher.invoke('framework:window|is_maximized')).value, true);

  // Well after the pair: a first press again, released before it would drag.
  await afterLastPress(200);
  await pressOn('.title-bar__name');
  await pressHandled(3);
  const after = await state();
  assert.ok(maximized(after), `still maximized: ${after.netStates}`);
  assert.equal(after.width, 1920);

  await pressOn('.title-bar__name', 2);
  await waitFor('the window to be restored', async () => {
    const restored = await state();
    return !maximized(restored) && restored.width === normal.width && restored.height === normal.height;
  });
});

test('the title bar buttons minimize the window and hide it to the tray', async () => {
  const id = await mainWindowId();
  const state = () => windowState(launcher.display, id);
  const backAgain = async () => {
    // A second start of the program brings the window back.
    assert.equal((await launcher.runAgain()).code, 0);
    await waitFor('the window back', async () => {
      const window = await state();
      return window.wmState === 'Normal' && window.mapped;
    });
  };

  await pressOn('.title-bar__button[aria-label="Minimize"]');
  await waitFor('the window to be minimized', async () => (await state()).wmState === 'Iconic');
  await backAgain();

  await pressOn('.title-bar__button[aria-label="Close"]');
  await waitFor('the window to be hidden', async () => {
    const window = await state();
    return window.wmState === 'Withdrawn' && !window.mapped;
  });
  assert.deepEqual(await launcher.invoke('framework:window|is_visible'), { ok: true, value: false });
  await backAgain();
});
