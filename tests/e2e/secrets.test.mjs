// The page's secrets (the sign-in tokens): in the desktop's Secret Service, which keeps them across
// runs and encrypted on disk, or only in memory for the run where none is there.
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from 'node:test';

import { logFileIn, startLauncher, userFolders } from './support/launcher.mjs';
import { startKeyring } from './support/keyring.mjs';

const token = 'r-7f3a9c-refresh-token';
const nothing = { ok: true, value: null };

// Runs `body` with the secrets of the program started with `options`, then ends the program.
async function withLauncher(options, body) {
  const launcher = await startLauncher(options);
  try {
    const secrets = {
      get: (key) => launcher.invoke('framework:secrets|get', { key }),
      set: (key, value) => launcher.invoke('framework:secrets|set', { key, value }),
      delete: (key) => launcher.invoke('framework:secrets|delete', { key }),
      log: () => readFile(logFileIn(launcher.env), 'utf8'),
    };
    await body(secrets);
  } finally {
    await launcher.close();
  }
}

test('a secret kept in the Secret Service outlives the program, encrypted on disk', async () => {
  const folders = await userFolders();
  try {
    const options = { folders, beforeStart: startKeyring };
    await withLauncher(options, async (secrets) => {
      assert.deepEqual(await secrets.get('refreshToken'), nothing);
      assert.deepEqual(await secrets.set('refreshToken', 'old'), nothing);
      assert.deepEqual(await secrets.set('refreshToken', token), nothing);
      assert.deepEqual(await secrets.set('authToken', 'a-1'), nothing);
    });
    // A new run, a new session bus and a new keyring daemon: only the keyring file carries the secret.
    await withLauncher(options, async (secrets) => {
      assert.deepEqual(await secrets.get('refreshToken'), { ok: true, value: token });
      assert.deepEqual(await secrets.delete('authToken'), nothing);
      assert.deepEqual(await secrets.get('authToken'), nothing);
      assert.deepEqual(await secrets.delete('never set'), nothing);
      const log = await secrets.log();
      assert.doesNotMatch(log, /will not outlive this run/);
      assert.doesNotMatch(log, new RegExp(token));
    });
    const keyrings = join(folders.env.XDG_DATA_HOME, 'keyrings');
    const files = (await readdir(keyrings)).filter((name) => name.endsWith('.keyring'));
    assert.notDeepEqual(files, []);
    for (const name of files) assert.doesNotMatch(await readFile(join(keyrings, name), 'latin1'), new RegExp(token));
  } finally {
    await folders.remove();
  }
});

test('without a Secret Service secrets live in memory for the run only, which the log says once', async () => {
  const folders = await userFolders();
  try {
    await withLauncher({ folders }, async (secrets) => {
      assert.deepEqual(await secrets.set('refreshToken', 'old'), nothing);
      assert.deepEqual(await secrets.set('refreshToken', token), nothing);
      assert.deepEqual(await secrets.get('refreshToken'), { ok: true, value: token });
      assert.deepEqual(await secrets.delete('refreshToken'), nothing);
      assert.deepEqual(await secrets.get('refreshToken'), nothing);
      assert.deepEqual(await secrets.set('refreshToken', token), nothing);
      const log = await secrets.log();
      const notes = log.split('\n').filter((line) => line.includes('will not outlive this run'));
      assert.equal(notes.length, 1, log);
      assert.match(notes[0], /\[info\]/);
      assert.doesNotMatch(log, new RegExp(token));
    });
    await withLauncher({ folders }, async (secrets) => {
      assert.deepEqual(await secrets.get('refreshToken'), nothing);
    });
  } finally {
    await folders.remove();
  }
});
