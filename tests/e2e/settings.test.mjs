// The settings page's toast switch and the tray's Notifications item, each following the other.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { startLauncher, waitFor } from './support/launcher.mjs';
import { overlayGone, screenshot } from './support/page.mjs';
import { trayMenuOf } from './support/tray_menu.mjs';

let launcher;
let menu;
before(async () => {
  launcher = await startLauncher();
  menu = await trayMenuOf(launcher);
});
after(async () => {
  await launcher?.close();
});

const toastSwitch = () => launcher.driver.findElement(By.css('[role="switch"]'));
const switchedOn = async () => (await toastSwitch().getAttribute('aria-checked')) === 'true';

test('the switch takes the tray check mark away, and the tray item turns the switch on again', async () => {
  const { driver } = launcher;
  await overlayGone(driver);
  // No control links to the page: it is reached by its address.
  await driver.executeScript("history.pushState(null, '', '/settings'); dispatchEvent(new PopStateEvent('popstate'))");
  await waitFor('the settings page', async () => (await driver.findElements(By.css('.settings-page'))).length === 1);
  assert.equal(await switchedOn(), true);
  assert.equal((await menu.find('Notifications')).checked, true);
  await screenshot(driver, 'settings-on');

  await toastSwitch().click();
  await waitFor('the tray check mark to go', async () => (await menu.find('Notifications')).checked === false);
  assert.equal(await switchedOn(), false);
  await screenshot(driver, 'settings-off');

  await menu.click('Notifications');
  await waitFor('the switch to turn on', switchedOn);
  assert.equal((await menu.find('Notifications')).checked, true);
  const stored = await driver.executeScript("return localStorage.getItem('toast-settings')");
  assert.deepEqual(JSON.parse(stored), { state: { toastsEnabled: true }, version: 0 });
});
