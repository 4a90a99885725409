// The web view's own right-click menu, met with the pointer's right button as a player meets it: on a
// link it does not open at all, since nothing of it fits there (least of all an item that downloads
// what the link names); in a text field it opens, and Escape closes it. What opens is read from the X
// display: a menu is a window popped up over the others.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import { button, click, dialog, field, overlayGone, screenshot, sidebar, waitForText } from './support/page.mjs';
import { popupWindows, rightClickOn, xdotool } from './support/x11.mjs';

let launcher;
before(async () => {
  launcher = await startWithServices();
  await overlayGone(launcher.driver);
  // What the page saw of each right click: the link or field it landed on.
  await launcher.driver.executeScript(`
    window.__rightClicks = [];
    document.addEventListener('contextmenu', (event) => {
      const spot = event.target.closest('a, input');
      window.__rightClicks.push(spot ? spot.getAttribute('href') ?? spot.id : event.target.tagName);
    });`);
});
after(async () => {
  await launcher?.close();
});

const rightClicks = () => launcher.driver.executeScript('return window.__rightClicks');

// Right-clicks the element `locator` once the page has drawn it, as far as the menu being asked for.
// The web view asks its window for a menu right after the page saw the click, on the way by which it
// answers the page's bridge, so a round trip through the bridge after that comes back after the ask.
async function rightClick(locator) {
  const { driver } = launcher;
  let element;
  await waitFor(`${locator} to be drawn`, async () => {
    [element] = await driver.findElements(locator);
    return element && (await element.isDisplayed());
  });
  const spot = await driver.executeScript("return arguments[0].getAttribute('href') ?? arguments[0].id", element);
  const seen = (await rightClicks()).length;
  await rightClickOn(launcher, locator);
  await waitFor('the page to see the right click', async () => (await rightClicks()).length > seen);
  assert.deepEqual((await rightClicks()).slice(seen), [spot]);
  assert.equal((await launcher.invoke('get_os')).ok, true);
}

const popups = () => popupWindows(launcher.display);

async function closeMenu() {
  await xdotool(launcher.display, 'key', 'Escape');
  await waitFor('the menu to close', async () => (await popups()).length === 0);
}

const spots = [
  {
    name: 'a news card on the start page',
    locator: By.css('.news-card'),
    reach: async () => {},
  },
  {
    name: 'the link in a news article',
    locator: By.linkText('change log'),
    reach: async (driver) => {
      await click(driver, By.css('.news-card[href="/news/6"]'));
      await waitForText(driver, '.news-page__title', 'Patch 1.0.3: the forge burns brighter');
    },
  },
];

for (const { name, locator, reach } of spots) {
  test(`a right click on ${name} opens no menu`, async () => {
    await reach(launcher.driver);
    try {
      await rightClick(locator);
      // A menu asked for is mapped as its window's main loop next goes round: a second is ample.
      for (const lookUntil = Date.now() + 1000; Date.now() < lookUntil; ) {
        assert.deepEqual(await popups(), []);
      }
      await screenshot(launcher.driver, `context-menu-none-${name.replaceAll(' ', '-')}`);
    } finally {
      // A menu that came holds the pointer and the keyboard, so the next test could not click.
      if ((await popups()).length > 0) await closeMenu();
    }
  });
}

test('a right click in the sign-in dialog’s email field opens a menu, and Escape closes it', async () => {
  const { driver } = launcher;
  await click(driver, button('Sign In', sidebar));
  await waitForText(driver, '.dialog-layout__title', 'Sign In');
  await rightClick(field('Email', dialog));
  await waitFor('the menu', async () => (await popups()).length === 1);
  await screenshot(driver, 'context-menu-text-field');
  await closeMenu();
});
