// Starts the real program for a test: its own X display, session bus, WebKitWebDriver and user folders.
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Builder } from 'selenium-webdriver';

import { alive, end, endAll, ended, run, start, waitFor } from './processes.mjs';
import { mainWindows } from './x11.mjs';

// The name the program gives WebKit's automation; a session must ask for it as its browserName.
export const applicationName = 'net.korvash.launcher';

// A program that scripts/e2e.sh names in the environment variable `variable`.
export function toolPath(variable) {
  const path = process.env[variable];
  if (!path) throw new Error(`${variable} names no program: run the tests through scripts/e2e.sh`);
  return resolve(path);
}

export const launcherBinary = () => toolPath('KORVASH_LAUNCHER');

// Fresh home and XDG folders, so nothing of another run or of the machine's user is seen.
export async function userFolders() {
  const root = await mkdtemp(join(tmpdir(), 'korvash-e2e-'));
  const folders = {
    HOME: join(root, 'home'),
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CONFIG_HOME: join(root, 'config'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_RUNTIME_DIR: join(root, 'runtime'),
  };
  for (const folder of Object.values(folders)) await mkdir(folder, { mode: 0o700 });
  // No accessibility bus: the session bus would start one that outlives the test.
  const noAccessibility = { NO_AT_BRIDGE: '1', AT_SPI_BUS_ADDRESS: `unix:path=${join(root, 'no-a11y-bus')}` };
  const env = { PATH: process.env.PATH, LANG: 'C.UTF-8', ...noAccessibility, ...folders };
  return { root, env, remove: () => rm(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 }) };
}

// An X server on a display of its own.
export async function startDisplay() {
  const server = start('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1920x1080x24'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let number = '';
  server.stdio[3].setEncoding('utf8').on('data', (text) => (number += text));
  await waitFor('Xvfb to choose a display', () => number.includes('\n') || ended(server));
  const display = `:${number.trim()}`;
  await waitFor(`the socket of display ${display}`, () => existsSync(`/tmp/.X11-unix/X${number.trim()}`));
  return { display, server };
}

async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// WebKitWebDriver inside a session bus of its own, which the program it starts inherits. Ending the
// driver ends the session: dbus-run-session then stops its bus and exits.
async function startDriver(env) {
  const port = await freePort();
  const session = start(
    'dbus-run-session',
    ['--', 'sh', '-c', 'echo "$$ $DBUS_SESSION_BUS_ADDRESS"; exec WebKitWebDriver --port="$0"', String(port)],
    { env },
  );
  await waitFor('the session bus', () => session.stdoutText.includes('\n') || ended(session));
  const [driverPid, busAddress] = session.stdoutText.split('\n')[0].split(' ');
  if (!busAddress) throw new Error(`dbus-run-session failed: ${session.stderrText}`);
  await waitFor('WebKitWebDriver to listen', async () => {
    try {
      return (await fetch(`http://127.0.0.1:${port}/status`)).ok;
    } catch {
      return false;
    }
  });
  const stop = async () => {
    if (alive(Number(driverPid))) process.kill(Number(driverPid), 'SIGTERM');
    await waitFor('the session bus to end', () => ended(session)).catch(() => end(session));
  };
  return { port, busAddress, stop };
}

// The program started by WebKitWebDriver with --automation, its page loaded. Without `folders` it
// gets fresh ones, removed when it is closed.
export async function startLauncher({ folders: given } = {}) {
  const folders = given ?? (await userFolders());
  let stopDriver = async () => {};
  let driver;
  let pid;
  // Ends everything this start made, whether it got far or not.
  const close = async () => {
    await driver?.quit().catch(() => {});
    if (pid && alive(pid)) {
      process.kill(pid, 'SIGTERM');
      await waitFor('the program to end', () => !alive(pid)).catch(() => process.kill(pid, 'SIGKILL'));
    }
    await stopDriver();
    await endAll();
    if (!given) await folders.remove();
  };

  try {
    const { display } = await startDisplay();
    const env = { ...folders.env, DISPLAY: display };
    const started = await startDriver(env);
    stopDriver = started.stop;
    env.DBUS_SESSION_BUS_ADDRESS = started.busAddress;
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${started.port}`)
      .withCapabilities({
        browserName: applicationName,
        'webkitgtk:browserOptions': { binary: launcherBinary(), args: ['--automation'] },
      })
      .build();
    await waitFor('the page and its bridge', () =>
      driver.executeScript('return document.readyState === "complete" && !!window.__KORVASH__'),
    );
    [{ pid } = {}] = await mainWindows(display);
    return {
      driver,
      env,
      display,
      busAddress: started.busAddress,
      folders,
      pid,
      // A command through the page's bridge: { ok: true, value } or { ok: false, error }.
      invoke: (command, args = {}) =>
        driver.executeAsyncScript(
          `const done = arguments[arguments.length - 1];
           window.__KORVASH__.invoke(arguments[0], arguments[1]).then(
             (value) => done({ ok: true, value }),
             (error) => done({ ok: false, error }));`,
          command,
          args,
        ),
      // Starts keeping the payloads of the events `names` in the page, for `recorded` to read.
      record: (...names) =>
        driver.executeAsyncScript(
          `const done = arguments[arguments.length - 1];
           window.__recorded ??= {};
           Promise.all(arguments[0].map((name) => {
             window.__recorded[name] ??= [];
             return window.__KORVASH__.listen(name, (payload) => window.__recorded[name].push(payload));
           })).then(() => done(null));`,
          names,
        ),
      // The payloads of event `name` received since `record` was called for it, in order.
      recorded: (name) => driver.executeScript('return window.__recorded?.[arguments[0]] ?? []', name),
      // The program itself, started again in the same session as the running one.
      runAgain: (args = []) => run(launcherBinary(), args, { env }),
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

export { alive, run, waitFor };
