// The page's bridge to the program: commands of the core, the framework's own calls and the log.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { startLauncher, waitFor } from './support/launcher.mjs';

let launcher;
before(async () => {
  launcher = await startLauncher();
});
after(async () => {
  await launcher?.close();
});

test('a command of the core answers through the bridge', async () => {
  assert.deepEqual(await launcher.invoke('get_os', {}), { ok: true, value: 'linux' });
});

test('calls that nobody answers are rejected with their name', async () => {
  assert.deepEqual(await launcher.invoke('Init', {}), { ok: false, error: 'command Init not found' });
  assert.deepEqual(await launcher.invoke('', {}), { ok: false, error: 'command  not found' });
  assert.deepEqual(await launcher.invoke('framework:window|fly'), {
    ok: false,
    error: 'command framework:window|fly not found',
  });
});

test('the framework answers its own calls', async () => {
  const answers = {};
  for (const call of ['framework:os|type', 'framework:app|version', 'framework:window|is_visible']) {
    answers[call] = await launcher.invoke(call);
  }
  assert.deepEqual(answers, {
    'framework:os|type': { ok: true, value: 'Linux' },
    'framework:app|version': { ok: true, value: '1.1.0' },
    'framework:window|is_visible': { ok: true, value: true },
  });
});

test('many calls in flight are each answered once, with their own reply', async () => {
  const replies = await launcher.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const calls = Array.from({ length: 50 }, (_, i) =>
      i % 2 ? window.__KORVASH__.invoke('get_os', {}) : window.__KORVASH__.invoke('command_' + i, {}).catch((e) => e));
    Promise.all(calls).then(done);`);
  assert.deepEqual(
    replies,
    Array.from({ length: 50 }, (_, i) => (i % 2 ? 'linux' : `command command_${i} not found`)),
  );
});

test('the page writes into the program log', async () => {
  const message = `a record from the page ${Date.now()}`;
  assert.deepEqual(await launcher.invoke('framework:log|write', { level: 'error', message }), {
    ok: true,
    value: null,
  });
  assert.equal((await launcher.invoke('framework:log|write', { level: 'loud', message })).ok, false);
  const log = join(launcher.env.XDG_DATA_HOME, 'net.korvash.launcher', 'logs', 'korvash-launcher.log');
  await waitFor('the record in the log file', async () => (await readFile(log, 'utf8')).includes(message));
  const line = (await readFile(log, 'utf8')).split('\n').find((text) => text.includes(message));
  assert.match(line, /\[error\]/);
});

test('the bridge is only in the program pages', async () => {
  const bridge = await launcher.driver.executeScript(`return {
    invoke: typeof window.__KORVASH__.invoke,
    listen: typeof window.__KORVASH__.listen,
    frozen: Object.isFrozen(window.__KORVASH__),
  }`);
  assert.deepEqual(bridge, { invoke: 'function', listen: 'function', frozen: true });
});
