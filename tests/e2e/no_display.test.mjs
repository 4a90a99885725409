// A start where no window can be shown.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launcherBinary, run, userFolders } from './support/launcher.mjs';

test('without a display the program ends with an error', async () => {
  const folders = await userFolders();
  try {
    const result = await run(launcherBinary(), [], { env: folders.env });
    assert.notEqual(result.code, 0);
    assert.match(result.stderr, /^Running the application failed: cannot open display$/m);
  } finally {
    await folders.remove();
  }
});
