// The page stays within the program's own scheme, and only those pages reach the bridge.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { startLauncher, waitFor } from './support/launcher.mjs';

let launcher;
before(async () => {
  launcher = await startLauncher();
});
after(async () => {
  await launcher?.close();
});

test('the page cannot navigate to another scheme', async () => {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    response.end('<title>elsewhere</title>');
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  try {
    const target = `http://127.0.0.1:${server.address().port}/elsewhere`;
    await launcher.driver.executeScript('location.href = arguments[0]', target);
    // A link opening a new window is refused too.
    await launcher.driver.executeScript('window.open(arguments[0])', target);
    // The bridge answers only after the page has settled, so an accepted navigation would show here.
    await waitFor('a round trip through the bridge', async () => (await launcher.invoke('get_os')).ok);
    // Still the program's page, which names its start page "/".
    assert.equal(await launcher.driver.getCurrentUrl(), 'korvash://app/');
    assert.deepEqual(requests, []);
  } finally {
    server.close();
  }
});

test('a page of another scheme gets no bridge and its messages are refused', async () => {
  const { driver } = launcher;
  await driver.get('about:blank');
  const outcome = await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const bridge = typeof window.__KORVASH__;
    window.webkit.messageHandlers.korvash.postMessage(JSON.stringify({ command: 'get_os', args: {} }))
      .then((reply) => done({ bridge, reply: JSON.parse(reply) }), (error) => done({ bridge, error: String(error) }));`);
  assert.deepEqual(outcome, { bridge: 'undefined', reply: { err: "Only the launcher's own pages may call it." } });

  await driver.get('korvash://app/index.html');
  await waitFor('the bridge in the program page', () => driver.executeScript('return !!window.__KORVASH__'));
  assert.deepEqual(await launcher.invoke('get_os'), { ok: true, value: 'linux' });
});
