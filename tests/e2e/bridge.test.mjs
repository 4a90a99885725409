// The page's bridge to the program: commands of the core, the framework's own calls, the log, the
// service settings and HTTP, and what the page may not do by itself.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { logFileIn, startLauncher, userFolders, waitFor } from './support/launcher.mjs';

// A loopback server that records each request and answers with its path and a picture's bytes.
async function recordingServer() {
  const requests = [];
  const server = createServer((request, response) => {
    let body = '';
    request.setEncoding('utf8').on('data', (piece) => (body += piece));
    request.on('end', () => {
      requests.push({ method: request.method, url: request.url, body, authorization: request.headers.authorization });
      if (request.url.endsWith('.png')) {
        response.writeHead(200, { 'Content-Type': 'image/png' }).end(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0xff]));
      } else {
        response.writeHead(200, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Served-By': 'stand-in' });
        response.end(`${request.method} ${request.url} ${body}`);
      }
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, requests, close: () => new Promise((done) => server.close(done)) };
}

let launcher;
let community;
let distribution;
let outside;
before(async () => {
  [community, distribution, outside] = await Promise.all([recordingServer(), recordingServer(), recordingServer()]);
  const folders = await userFolders();
  folders.env.KORVASH_COMMUNITY_URL = community.origin;
  folders.env.KORVASH_DISTRIBUTION_URL = `${distribution.origin}/dist`;
  launcher = await startLauncher({ folders });
});
after(async () => {
  await launcher?.close();
  await launcher?.folders.remove();
  await Promise.all([community, distribution, outside].map((server) => server?.close()));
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
  const log = logFileIn(launcher.env);
  await waitFor('the record in the log file', async () => (await readFile(log, 'utf8')).includes(message));
  const line = (await readFile(log, 'utf8')).split('\n').find((text) => text.includes(message));
  assert.match(line, /\[error\]/);
});

test('the bridge is only in the program pages, with the service settings', async () => {
  const bridge = await launcher.driver.executeScript(`return {
    invoke: typeof window.__KORVASH__.invoke,
    listen: typeof window.__KORVASH__.listen,
    frozen: Object.isFrozen(window.__KORVASH__),
    settings: window.__KORVASH__.settings,
    settingsFrozen: Object.isFrozen(window.__KORVASH__.settings),
  }`);
  assert.deepEqual(bridge, {
    invoke: 'function',
    listen: 'function',
    frozen: true,
    settings: { distributionUrl: `${distribution.origin}/dist`, communityUrl: community.origin },
    settingsFrozen: true,
  });
});

test('the page reaches the services through the framework, and no other server', async () => {
  const text = await launcher.invoke('framework:http|fetch', {
    method: 'POST',
    url: `${community.origin}/api/authentication/login`,
    headers: { 'Content-Type': 'application/json', Authorization: 'Bearer t0k' },
    body: '{"email":"é@x"}',
    responseType: 'text',
  });
  assert.equal(text.ok, true, text.error);
  assert.equal(text.value.status, 200);
  assert.equal(text.value.body, 'POST /api/authentication/login {"email":"é@x"}');
  assert.equal(text.value.headers['x-served-by'], 'stand-in');
  assert.equal(community.requests.at(-1).authorization, 'Bearer t0k');

  const picture = await launcher.invoke('framework:http|fetch', {
    method: 'GET',
    url: `${distribution.origin}/dist/banner.png`,
    responseType: 'bytes',
  });
  assert.equal(picture.ok, true, picture.error);
  assert.deepEqual(
    { status: picture.value.status, type: picture.value.headers['content-type'], body: picture.value.body },
    { status: 200, type: 'image/png', body: 'iVBORwD/' },
  );

  const refused = await launcher.invoke('framework:http|fetch', {
    method: 'GET',
    url: `${outside.origin}/steal`,
    responseType: 'text',
  });
  assert.deepEqual(refused, {
    ok: false,
    error: `The address ${outside.origin}/steal is refused: port ${new URL(outside.origin).port} is not the port of the host 127.0.0.1.`,
  });
  assert.deepEqual(outside.requests, []);
});

test('the page itself reaches no server and runs no inline script or eval', async () => {
  const before = community.requests.length;
  const outcome = await launcher.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const inline = document.createElement('script');
     inline.textContent = 'window.__inlineRan = true';
     document.head.append(inline);
     let evaluated = false;
     try { evaluated = eval('true'); } catch {}
     const picture = (src) => new Promise((resolve) => {
       const image = new Image();
       image.onload = () => resolve(true);
       image.onerror = () => resolve(false);
       image.src = src;
     });
     const pixel = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==';
     // As a remote picture read as bytes through the framework is shown.
     const bytes = Uint8Array.from(atob(pixel.split(',')[1]), (c) => c.charCodeAt(0));
     const blob = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
     Promise.all([
       fetch(arguments[0]).then(() => 'fetched', () => 'blocked'),
       picture(pixel),
       picture(blob),
       picture(arguments[0] + '/remote.png'),
     ]).then(([fetched, dataPicture, blobPicture, remotePicture]) =>
       done({ inline: window.__inlineRan === true, evaluated, fetched, dataPicture, blobPicture, remotePicture }));`,
    `${community.origin}/direct`,
  );
  assert.deepEqual(outcome, {
    inline: false,
    evaluated: false,
    fetched: 'blocked',
    dataPicture: true,
    blobPicture: true,
    remotePicture: false,
  });
  assert.equal(community.requests.length, before);
});

test('a frame inside the page gets no answer from the bridge, while the page does', async () => {
  const { driver } = launcher;
  const refused = { err: "Only the launcher's own pages may call it." };
  for (const sandbox of ['allow-scripts', null]) {
    const id = `frame-${sandbox ?? 'plain'}`;
    await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const frame = document.createElement('iframe');
       frame.id = arguments[0];
       if (arguments[1] !== null) frame.setAttribute('sandbox', arguments[1]);
       frame.onload = () => done(null);
       frame.srcdoc = '<p>inside</p>';
       document.body.append(frame);`,
      id,
      sandbox,
    );
    await driver.switchTo().frame(driver.findElement(By.id(id)));
    const outcome = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const channel = window.webkit.messageHandlers.korvash;
      const call = JSON.stringify({ command: 'get_os', args: {} });
      const messages = [call, { message: call }, { token: '0'.repeat(32), message: call }];
      Promise.all(messages.map((message) => channel.postMessage(message).then(JSON.parse, String)))
        .then((replies) => done({ origin: window.origin, bridge: typeof window.__KORVASH__, replies }));`);
    await driver.switchTo().defaultContent();
    assert.deepEqual(
      { bridge: outcome.bridge, replies: outcome.replies },
      { bridge: 'undefined', replies: [refused, refused, refused] },
      `${id} (origin ${outcome.origin})`,
    );
  }
  assert.deepEqual(await launcher.invoke('get_os'), { ok: true, value: 'linux' });
});

test('a route of the page loaded anew shows the page with its bridge', async () => {
  const { driver } = launcher;
  try {
    await driver.get('korvash://app/news/12');
    await waitFor('the bridge on the route', () => driver.executeScript('return !!window.__KORVASH__'));
    assert.deepEqual(await driver.executeScript('return [location.pathname, document.title]'), [
      '/news/12',
      'Korvash Launcher',
    ]);
    assert.deepEqual(await launcher.invoke('get_os'), { ok: true, value: 'linux' });
  } finally {
    await driver.get('korvash://app/index.html');
  }
});
