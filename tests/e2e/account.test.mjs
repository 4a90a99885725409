// The demo player opens the account page from the user box, builds a rune that then lies in the vault,
// salvages a stored item for gold and reads the gold history, against the stand-in community service.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { demoPlayer } from './support/community_server.mjs';
import { startKeyring } from './support/keyring.mjs';
import { waitFor } from './support/launcher.mjs';
import { startWithServices } from './support/launcher_with_services.mjs';
import {
  button,
  click,
  dialog,
  field,
  overlayGone,
  screenshot,
  sidebar,
  textOf,
  type,
  waitForText,
} from './support/page.mjs';

let service;
let launcher;
before(async () => {
  launcher = await startWithServices({ beforeStart: startKeyring });
  service = launcher.community;
  await overlayGone(launcher.driver);
});
after(async () => {
  await launcher?.close();
});

const count = (driver, css) => driver.executeScript('return document.querySelectorAll(arguments[0]).length', css);
const goldShown = async (driver) => Number((await textOf(driver, '.account__gold'))?.replace(/\D/g, '') ?? NaN);
// Every picture of the page drawn from the bytes read through the framework.
const picturesLoaded = (driver) =>
  driver.executeScript(`
    const pictures = [...document.querySelectorAll('.account img')];
    return !document.querySelector('.account [role="progressbar"]') &&
      pictures.every((picture) => picture.src.startsWith('blob:') && picture.complete && picture.naturalWidth > 0);
  `);
const waitForPictures = (driver) => waitFor('the item pictures', () => picturesLoaded(driver));
const row = (name) =>
  By.xpath(`//button[contains(@class, "rune-row")][.//*[contains(@class, "rune-row__name")] = "${name}"]`);
// The vault's two sections: active items first, then the storage.
const slot = (section, name) => By.css(`.vault-section:nth-child(${section}) button.vault-slot[aria-label="${name}"]`);
const ACTIVE = 1;
const STORED = 2;
const tab = (name) => By.xpath(`//*[@role = "tab"][starts-with(normalize-space(), "${name}")]`);

test('the account page builds a rune into the vault, salvages for gold and pages the gold history', async () => {
  const { driver } = launcher;

  await click(driver, button('Sign In', sidebar));
  await type(driver, field('Email'), demoPlayer.email);
  await type(driver, field('Password'), demoPlayer.password);
  await click(driver, button('Sign In', dialog));
  await waitForText(driver, '.user-box__name', demoPlayer.username);
  await click(driver, By.css('.user-box__name'));
  await waitForText(driver, '.account__title', 'My Account');
  await waitFor('the gold badge', async () => (await goldShown(driver)) === 1250);
  await waitForPictures(driver);
  await screenshot(driver, 'account-introduction');

  // A built rune: Jewel, Red, Armadillo and Lungs for 100 gold.
  await click(driver, button('CREATE NEW ITEM'));
  for (const name of ['Rune', 'Armadillo']) await click(driver, row(name));
  await waitForPictures(driver);
  await screenshot(driver, 'account-builder-budget');
  const white = await driver.findElement(row('White'));
  assert.equal(await white.isEnabled(), false, 'White no longer fits beside a Rune and an Armadillo');
  await click(driver, row('Rune'));
  for (const name of ['Jewel', 'Red', 'Lungs']) await click(driver, row(name));
  await waitForText(driver, '.rune-builder__points', '✦ Points left: 5 / 15');
  await click(driver, button('NEXT'));
  await waitForText(driver, '.rune-builder__lead', 'Are you sure you want to create this rune?');
  await waitForPictures(driver);
  await screenshot(driver, 'account-confirmation');
  // A slow answer shows the button busy.
  await service.fail('/api/items/generate', 'slow:2');
  await click(driver, button('CREATE'));
  await waitFor('the busy button', async () => (await count(driver, '.rune-builder__buttons .spinner')) > 0);
  assert.equal(await driver.findElement(button('CREATE')).isEnabled(), false);
  await screenshot(driver, 'account-creating');
  await waitForText(driver, '.rune-builder__lead', /^Your rune has been successfully created!/);
  await service.fail('/api/items/generate', 'off');
  await waitFor('the gold after building', async () => (await goldShown(driver)) === 1150);
  await waitForPictures(driver);
  await screenshot(driver, 'account-success');

  // The new item lies in the storage beside the three of the demo account.
  assert.equal(await count(driver, '.account__dot'), 1);
  await click(driver, tab('Rune Vault'));
  await waitFor('the new item in the vault', async () => (await count(driver, 'button.vault-slot')) === 6);
  assert.equal(await count(driver, '.account__dot'), 0);
  assert.equal(await textOf(driver, '.vault-section:nth-child(2) h3'), 'Item Storage (4)');
  await click(driver, slot(STORED, "Red Jewel of Armadillo's Lungs"));
  await waitForPictures(driver);
  const built = await driver.findElement(slot(STORED, "Red Jewel of Armadillo's Lungs"));
  await driver.actions().move({ origin: built }).perform();
  await waitForText(driver, '.tooltip', /^Red Jewel of Armadillo's Lungs/);
  await screenshot(driver, 'account-vault-selected');

  // Salvaged for 40 gold, after the confirmation.
  await click(driver, button('Salvage (40g)'));
  await waitForText(driver, '.dialog-layout__title', 'Salvage Item');
  await screenshot(driver, 'account-salvage-confirm');
  await click(driver, button('Salvage', dialog));
  await waitFor('the gold after salvaging', async () => (await goldShown(driver)) === 1190);
  await waitFor('the salvaged item to go', async () => (await count(driver, 'button.vault-slot')) === 5);

  // The other confirmations, each cancelled.
  await click(driver, slot(ACTIVE, "Blue Ring of Dolphin's Brain"));
  await click(driver, button('Delete'));
  await waitForText(driver, '.dialog-layout__title', 'Delete Item');
  await screenshot(driver, 'account-delete-confirm');
  await click(driver, button('Cancel', dialog));
  await click(driver, slot(STORED, "Blue Rune of Rabbit's Lungs"));
  await click(driver, button('Activate'));
  await waitForText(driver, '.dialog-layout__title', 'Activate Item');
  await screenshot(driver, 'account-activate-confirm');
  await click(driver, button('Cancel', dialog));
  await waitForPictures(driver);
  await screenshot(driver, 'account-vault');

  // The demo account's 31 transactions: three pages.
  await click(driver, By.css('.account__gold'));
  await waitForText(driver, '.gold-history__pages span', 'Page 1 / 3');
  await screenshot(driver, 'gold-history-page-1');
  await click(driver, button('Next', dialog));
  await click(driver, button('Next', dialog));
  await waitForText(driver, '.gold-history__pages span', 'Page 3 / 3');
  assert.equal(await driver.findElement(button('Next', dialog)).isEnabled(), false);
  await screenshot(driver, 'gold-history-page-3');
  await click(driver, By.css('.gold-history__close'));
  await waitFor('the dialog to close', async () => (await count(driver, '.dialog-box')) === 0);

  // A gold log that cannot be read.
  await service.fail('/api/players/*', '500');
  await click(driver, By.css('.account__gold'));
  await waitForText(driver, '.gold-history__empty', 'No transactions found');
  await screenshot(driver, 'gold-history-unreadable');
  await click(driver, By.css('.gold-history__close'));
  await service.fail('/api/players/*', 'off');
});
