// What a player sees and does on the front end's page, through the driver: find buttons and fields by
// their texts, click, type, wait for texts, and keep screenshots for people to look at.
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { By } from 'selenium-webdriver';

import { waitFor } from './processes.mjs';

// The texts of this front end hold no double quote, so an XPath literal in double quotes takes them.
const literal = (text) => `"${text}"`;

// A button by its text: the shared Button draws its text twice (base and coloured layer), a plain
// button once. `within` is an XPath of the part of the page to look in.
export const button = (text, within = '') =>
  By.xpath(
    `${within}//button[normalize-space(span[contains(@class, "button__base")]) = ${literal(text)}` +
      ` or normalize-space() = ${literal(text)}]`,
  );

export const dialog = '//*[contains(@class, "dialog-box")]';
export const sidebar = '//aside[contains(@class, "sidebar")]';

// The input of the field labelled `label`.
export const field = (label, within = dialog) =>
  By.xpath(`${within}//input[@id = ${within}//label[normalize-space() = ${literal(label)}]/@for]`);

// Errors of a click that a moment later may go through: the element is still scrolling into view,
// fading in or being drawn anew by the page.
const passingClickErrors = new Set([
  'ElementNotInteractableError',
  'ElementClickInterceptedError',
  'StaleElementReferenceError',
]);

// True once nothing that holds the element is still moving in (a dialog zooming open): a click aimed
// at where the element was drawn a moment before can miss it on a busy machine.
const settledScript = `const element = arguments[0];
  return document.getAnimations().every((animation) => animation.playState !== 'running'
    || animation.effect?.getComputedTiming().iterations === Infinity
    || !animation.effect?.target?.contains(element));`;

export async function click(driver, locator) {
  await waitFor(`${locator} to be there, usable and clicked`, async () => {
    const [element] = await driver.findElements(locator);
    if (!element) return false;
    try {
      // The element found may be drawn anew before it is looked at: then it is found again.
      if (!(await element.isEnabled())) return false;
      if (!(await driver.executeScript(settledScript, element))) return false;
      await driver.executeScript("arguments[0].scrollIntoView({ block: 'nearest' })", element);
      await element.click();
      return true;
    } catch (error) {
      if (passingClickErrors.has(error.name)) return false;
      throw error;
    }
  });
}

export async function type(driver, locator, text) {
  await driver.findElement(locator).sendKeys(text);
}

// The text content of the first element that `css` finds, or null.
export const textOf = (driver, css) =>
  driver.executeScript('return document.querySelector(arguments[0])?.textContent ?? null', css);

export async function waitForText(driver, css, expected) {
  const matches = (text) => (expected instanceof RegExp ? expected.test(text ?? '') : text === expected);
  await waitFor(`${css} to read ${expected}`, async () => matches(await textOf(driver, css))).catch(async (error) => {
    error.message += ` (it reads ${JSON.stringify(await textOf(driver, css))})`;
    throw error;
  });
}

// Once the loading overlay has gone, the page takes clicks.
export const overlayGone = (driver) =>
  waitFor('the loading overlay to go', () => driver.executeScript("return !document.querySelector('.loading-overlay')"));

// The page's local storage, every key with its text.
export const localStorageOf = (driver) =>
  driver.executeScript(
    'return Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)]))',
  );

// The window's picture as PNG bytes in Base64. The web view hands its picture over with its next drawn
// frame, and a still page draws none: a speck in the window's corner changes shade until it is taken.
export async function windowPicture(driver) {
  await driver.executeScript(`
    const speck = document.createElement('div');
    speck.id = 'screenshot-speck';
    speck.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;z-index:2147483647;pointer-events:none';
    document.body.append(speck);
    let shade = 0;
    window.__screenshotSpeck = setInterval(() => (speck.style.background = (shade = 1 - shade) ? '#0c0c0c' : '#0d0d0d'), 50);`);
  try {
    return await driver.takeScreenshot();
  } finally {
    await driver.executeScript("clearInterval(window.__screenshotSpeck); document.getElementById('screenshot-speck')?.remove();");
  }
}

// With KORVASH_E2E_SCREENSHOTS naming a folder, the window as the player sees it goes there as <name>.png.
export async function screenshot(driver, name) {
  const folder = process.env.KORVASH_E2E_SCREENSHOTS;
  if (!folder) return;
  await mkdir(folder, { recursive: true });
  // On a busy machine the window's picture can lag behind the page: wait for two frames to be painted.
  await driver.executeAsyncScript('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))');
  await writeFile(join(folder, `${name}.png`), await windowPicture(driver), 'base64');
}
