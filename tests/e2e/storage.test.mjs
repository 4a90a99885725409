// What the page keeps between two runs of the program.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { startLauncher, userFolders } from './support/launcher.mjs';

test('local storage outlives the program', async () => {
  const folders = await userFolders();
  try {
    const first = await startLauncher({ folders });
    await first.driver.executeScript("localStorage.setItem('toast-settings', '{\"toastsEnabled\":false}')");
    await first.close();

    const second = await startLauncher({ folders });
    const kept = await second.driver.executeScript("return localStorage.getItem('toast-settings')");
    await second.close();
    assert.equal(kept, '{"toastsEnabled":false}');
  } finally {
    await folders.remove();
  }
});
