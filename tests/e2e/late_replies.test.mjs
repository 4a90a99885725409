// Replies that come long after their call, as those of a download from a server that stalls, and
// replies that overtake each other: every one reaches the page, and the program lives on.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { alive, startLauncher, waitFor } from './support/launcher.mjs';

// A distribution server that fails the slow ways: under /stall it sends its headers and a few bytes of
// a long body, then nothing; under /silent it takes the request and never answers.
async function stallingServer() {
  const held = new Set();
  const closed = [];
  const server = createServer((request, response) => {
    held.add(response);
    request.socket.on('close', () => closed.push(request.url));
    if (request.url.startsWith('/stall/')) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': '1048576' });
      response.write('1.0');
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const close = () => {
    for (const response of held) response.destroy();
    server.closeAllConnections();
    return new Promise((done) => server.close(done));
  };
  return { origin, closed, close };
}

let launcher;
let server;
before(async () => {
  server = await stallingServer();
  launcher = await startLauncher();
});
after(async () => {
  await launcher?.close();
  await server?.close();
});

// Starts `calls` ([command, args] pairs) in the page at once, without waiting for them; `settled` then
// reads their outcomes in the order they arrived.
async function startCalls(calls) {
  await launcher.driver.executeScript(
    `window.__outcomes = [];
     arguments[0].forEach(([command, args], index) => window.__KORVASH__.invoke(command, args).then(
       (value) => window.__outcomes.push({ index, ok: true, value }),
       (error) => window.__outcomes.push({ index, ok: false, error })));`,
    calls,
  );
  return async () => {
    await waitFor('every reply', async () => {
      assert.ok(alive(launcher.pid), 'the program ended while its replies were waiting');
      return (await launcher.driver.executeScript('return window.__outcomes.length')) === calls.length;
    }, { limit: 120000, every: 250 });
    return launcher.driver.executeScript('return window.__outcomes');
  };
}

const edition = { appName: 'Korvash', profile: 'latest' };

async function assertStillAnswering() {
  assert.ok(alive(launcher.pid), 'the program has ended');
  assert.deepEqual(await launcher.invoke('init'), { ok: true, value: null });
}

test('replies that waited on stalled and silent servers reach the page, the quick ones first', async () => {
  await assertStillAnswering();
  for (let round = 1; round <= 3; round += 1) {
    const slow = [
      ['fetch_remote_version', { versionUrl: `${server.origin}/stall/version.txt` }],
      ['fetch_remote_version', { versionUrl: `${server.origin}/silent/version.txt` }],
      ['download_and_install', { ...edition, zipUrls: [`${server.origin}/stall/KorvashCE.tar.gz`], sigUrls: [] }],
    ];
    const quick = Array.from({ length: 20 }, () => ['get_os', {}]);
    const settled = await startCalls([...slow, ...quick]);
    const outcomes = await settled();

    const order = outcomes.map(({ index }) => index);
    assert.deepEqual(order.slice(0, quick.length).sort((a, b) => a - b), quick.map((_, i) => slow.length + i),
      `round ${round}: the quick replies come before the late ones`);
    for (const outcome of outcomes) {
      if (outcome.index >= slow.length) assert.deepEqual(outcome, { index: outcome.index, ok: true, value: 'linux' });
      else assert.equal(outcome.ok, false, `round ${round}: ${slow[outcome.index][0]} failed with its error`);
    }
    await assertStillAnswering();
  }
});

test('a page loaded anew while replies wait gets none of them, and the program lives on', async () => {
  const { driver } = launcher;
  await startCalls([['fetch_remote_version', { versionUrl: `${server.origin}/silent/reload.txt` }]]);
  await driver.navigate().refresh();
  await waitFor('the page and its bridge', () =>
    driver.executeScript('return document.readyState === "complete" && !!window.__KORVASH__'));
  await driver.executeScript('window.__outcomes = []');
  // The call ends after its time limit, when the program lets go of the connection, with no page left to
  // answer; replies sent after that have come once the program has answered two more calls.
  await waitFor('the program to give up the silent read', () => server.closed.includes('/silent/reload.txt'), {
    limit: 60000,
  });
  await assertStillAnswering();
  await assertStillAnswering();
  assert.deepEqual(await driver.executeScript('return window.__outcomes'), []);
  await assertStillAnswering();
});
