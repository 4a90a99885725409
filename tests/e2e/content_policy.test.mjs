// The page's content security policy admits the style elements of the program's own scripts, which carry
// the nonce of the page they were served in, and no other inline style.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startWithServices } from './support/launcher_with_services.mjs';
import { button, click, overlayGone, sidebar, waitForText } from './support/page.mjs';

let launcher;
before(async () => {
  launcher = await startWithServices();
  await overlayGone(launcher.driver);
});
after(() => launcher?.close());

test('a dialog locks the page with a style of its own, while a style element without the nonce stays inert', async () => {
  const { driver } = launcher;
  await click(driver, button('Sign In', sidebar));
  await waitForText(driver, '.dialog-layout__title', 'Sign In');
  // The dialogs' scroll lock marks the body and inserts the rule that holds it still.
  const lock = await driver.executeScript(`return {
    marked: document.body.hasAttribute('data-scroll-locked'),
    overflow: getComputedStyle(document.body).overflow,
    nonced: [...document.querySelectorAll('style')].every((style) => style.nonce !== ''),
  }`);
  assert.deepEqual(lock, { marked: true, overflow: 'hidden', nonced: true });

  const hidden = await driver.executeScript(`
    const style = document.createElement('style');
    style.textContent = '.title-bar, .sidebar { visibility: hidden !important; }';
    document.head.append(style);
    const titleBar = getComputedStyle(document.querySelector('.title-bar')).visibility;
    const sidebar = getComputedStyle(document.querySelector('.sidebar')).visibility;
    style.remove();
    return { titleBar, sidebar };`);
  assert.deepEqual(hidden, { titleBar: 'visible', sidebar: 'visible' });
});
