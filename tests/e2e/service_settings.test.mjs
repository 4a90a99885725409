// The services' addresses come from the environment; one that cannot be used ends the start at once.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { launcherBinary, run, userFolders } from './support/launcher.mjs';

const loopbackOnly = 'plain http is only for a loopback host (localhost, 127.0.0.0/8 or [::1])';

test('a service address that cannot be used ends the start with what is wrong', async () => {
  const folders = await userFolders();
  try {
    const cases = [
      ['KORVASH_COMMUNITY_URL', 'https://community.korvash.net/', 'it ends with "/"'],
      ['KORVASH_COMMUNITY_URL', 'http://community.korvash.net', loopbackOnly],
      ['KORVASH_DISTRIBUTION_URL', 'ftp://dist.korvash.net', 'its scheme must be http or https'],
      ['KORVASH_DISTRIBUTION_URL', 'https://dist.korvash.net?edition=beta', 'it holds a query ("?")'],
      ['KORVASH_DISTRIBUTION_URL', '', 'it is empty'],
    ];
    for (const [variable, value, why] of cases) {
      // No display: a start that got past the check would fail later, and differently.
      const result = await run(launcherBinary(), [], { env: { ...folders.env, [variable]: value } });
      assert.deepEqual(
        { code: result.code, stderr: result.stderr },
        { code: 2, stderr: `The variable ${variable} is not a usable service address ("${value}"): ${why}.\n` },
      );
    }
    const usable = await run(launcherBinary(), [], {
      env: { ...folders.env, KORVASH_COMMUNITY_URL: 'http://[::1]:9', KORVASH_DISTRIBUTION_URL: 'http://127.0.0.1:9/d' },
    });
    assert.match(usable.stderr, /^Running the application failed: cannot open display$/m);
  } finally {
    await folders.remove();
  }
});
