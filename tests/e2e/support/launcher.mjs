// Starts the real program for a test: its own X display, session bus, WebKitWebDriver and user folders.
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { once } from 'node:events';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Builder } from 'selenium-webdriver';

import { listeningPort } from './listening_port.mjs';
import { alive, end, endAll, ended, run, runningNow, signal, start, waitFor } from './processes.mjs';
import { mainWindows, rootProperty } from './x11.mjs';

// The name the program gives WebKit's automation; a session must ask for it as its browserName.
export const applicationName = 'net.korvash.launcher';

// A program that scripts/e2e.sh names in the environment variable `variable`.
export function toolPath(variable) {
  const path = process.env[variable];
  if (!path) throw new Error(`${variable} names no program: run the tests through scripts/e2e.sh`);
  return resolve(path);
}

export const launcherBinary = () => toolPath('KORVASH_LAUNCHER');

// The program's log file in the user folders of `env`.
export const logFileIn = (env) => join(env.XDG_DATA_HOME, 'net.korvash.launcher', 'logs', 'korvash-launcher.log');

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
  // No accessibility bus: the session bus would start one that outlives the test. GTK's settings stay
  // in memory rather than in a settings service.
  const noAccessibility = { NO_AT_BRIDGE: '1', AT_SPI_BUS_ADDRESS: `unix:path=${join(root, 'no-a11y-bus')}` };
  const env = { PATH: process.env.PATH, LANG: 'C.UTF-8', GSETTINGS_BACKEND: 'memory', ...noAccessibility, ...folders };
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

// A window manager on `display`, for tests of what only a window manager does: minimising, maximising,
// moving. Its own configuration: no panel, so a maximised window fills the screen.
async function startWindowManager(display, folder) {
  const config = join(folder, 'jwmrc');
  await writeFile(config, '<?xml version="1.0"?>\n<JWM><Desktops width="1" height="1"/></JWM>\n');
  const manager = start('jwm', ['-f', config], { env: { PATH: process.env.PATH, DISPLAY: display } });
  const managing = async () => ended(manager) || (await rootProperty(display, '_NET_SUPPORTING_WM_CHECK'));
  await waitFor('the window manager', managing);
  if (ended(manager)) {
    const { code, signal } = await manager.ended;
    await once(manager.stderr, 'close').catch(() => {});
    throw new Error(`jwm on ${display} ended (code ${code}, signal ${signal}): ${manager.stderrText}`);
  }
  return manager;
}

// A display with a window manager on it. A window manager that ends as it starts (seen once on a
// loaded machine, with nothing on its error output) is tried once more on a display of its own.
async function startManagedDisplay(folder) {
  for (let attempt = 1; ; attempt++) {
    const screen = await startDisplay();
    try {
      await startWindowManager(screen.display, folder);
      return screen;
    } catch (error) {
      await end(screen.server);
      if (attempt === 2) throw error;
      console.error(`${error.message}; trying once more`);
    }
  }
}

// A session bus that starts no service of the machine's on demand: whatever a test needs on it, the
// test starts and ends itself.
async function busConfig(folder) {
  const path = join(folder, 'session-bus.conf');
  await writeFile(
    path,
    `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=${folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`,
  );
  return path;
}

// WebKitWebDriver inside a session bus of its own, which the program it starts inherits. Ending the
// driver ends the session: dbus-run-session then stops its bus and exits.
async function startDriver(env, folder) {
  const session = start(
    'dbus-run-session',
    [
      `--config-file=${await busConfig(folder)}`,
      '--',
      'sh',
      '-c',
      'echo "$$ $DBUS_SESSION_BUS_ADDRESS"; exec WebKitWebDriver --port=0',
    ],
    { env },
  );
  await waitFor('the session bus', () => session.stdoutText.includes('\n') || ended(session));
  const [driverPid, busAddress] = session.stdoutText.split('\n')[0].split(' ');
  if (!busAddress) throw new Error(`dbus-run-session failed: ${session.stderrText}`);
  const port = await driverPort(Number(driverPid), session);
  const stop = async () => {
    if (alive(Number(driverPid))) signal(Number(driverPid), 'SIGTERM');
    await waitFor('the session bus to end', () => ended(session)).catch(() => end(session));
  };
  return { port, busAddress, stop };
}

// A command through the page's bridge: { ok: true, value } or { ok: false, error }.
const invoker =
  (driver) =>
  (command, args = {}) =>
    driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__KORVASH__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error }));`,
      command,
      args,
    );

const newSession = (port, browserOptions) =>
  new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({ browserName: applicationName, 'webkitgtk:browserOptions': browserOptions })
    .build();

// The port of WebKitWebDriver with pid `pid`, started with --port=0 so that it takes a free one itself
// (a port picked for it could be taken by another test file before it listens), once it answers there.
// `child` is the process it runs in, whose end and errors tell that it failed.
async function driverPort(pid, child) {
  let port;
  await waitFor('WebKitWebDriver to listen', async () => (port = await listeningPort(pid)) !== undefined || ended(child));
  if (port === undefined) throw new Error(`WebKitWebDriver failed: ${child.stderrText}`);
  await waitFor('WebKitWebDriver to answer', async () => {
    try {
      return (await fetch(`http://127.0.0.1:${port}/status`)).ok;
    } catch {
      return false;
    }
  });
  return port;
}

// A driver of a program already running with --automation (one that the program started itself),
// reached at the address of its inspector server (`host:port`).
export async function attachDriver(env, inspector) {
  const server = start('WebKitWebDriver', ['--port=0', `--target=${inspector}`], { env });
  try {
    const port = await driverPort(server.pid, server);
    const driver = await newSession(port, {});
    await waitFor('the page and its bridge', () => driver.executeScript('return !!window.__KORVASH__'));
    return {
      driver,
      invoke: invoker(driver),
      close: async () => {
        await driver.quit().catch(() => {});
        await end(server);
      },
    };
  } catch (error) {
    await end(server);
    throw error;
  }
}

// The program started by WebKitWebDriver with --automation, its page loaded. Without `folders` it
// gets fresh ones, removed when it is closed. `windowManager` puts one on the display first;
// `beforeStart` runs with the program's environment once its session bus is there. `binary` is the
// program to start, by default the one under test.
export async function startLauncher({ folders: given, windowManager = false, beforeStart, binary } = {}) {
  const folders = given ?? (await userFolders());
  // What the test started before the program (a service the program talks to) is the test's to end,
  // so it can outlive a restart of the program.
  const earlier = runningNow();
  let stopDriver = async () => {};
  let driver;
  let pid;
  // Ends everything this start made, whether it got far or not.
  const close = async () => {
    await driver?.quit().catch(() => {});
    // The program is WebKitWebDriver's child, which may end it on the way out of the session.
    if (pid && alive(pid)) {
      signal(pid, 'SIGTERM');
      await waitFor('the program to end', () => !alive(pid)).catch(() => signal(pid, 'SIGKILL'));
    }
    await stopDriver();
    await endAll(earlier);
    if (!given) await folders.remove();
  };

  try {
    const { display } = windowManager ? await startManagedDisplay(folders.root) : await startDisplay();
    const env = { ...folders.env, DISPLAY: display };
    const started = await startDriver(env, folders.root);
    stopDriver = started.stop;
    env.DBUS_SESSION_BUS_ADDRESS = started.busAddress;
    await beforeStart?.(env);
    driver = await newSession(started.port, { binary: binary ?? launcherBinary(), args: ['--automation'] });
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
      invoke: invoker(driver),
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
