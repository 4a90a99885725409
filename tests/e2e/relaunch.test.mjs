// The page restarts the launcher, as it does after installing an update of it: a new process of the
// same program and command line takes over, and the old one ends.
import assert from 'node:assert/strict';
import { readdir, readFile, readlink } from 'node:fs/promises';
import { after, before, test } from 'node:test';

import { alive, attachDriver, launcherBinary, startLauncher, waitFor } from './support/launcher.mjs';
import { mainWindows } from './support/x11.mjs';

let launcher;
before(async () => {
  launcher = await startLauncher();
});
after(async () => {
  await launcher?.close();
});

const commandLine = async (pid) => (await readFile(`/proc/${pid}/cmdline`, 'utf8')).split('\0');
const environment = async (pid) => {
  const entries = (await readFile(`/proc/${pid}/environ`, 'utf8')).split('\0');
  return Object.fromEntries(entries.map((entry) => entry.split(/=(.*)/s)));
};

// The pids of the program running with this test's user folders. The new instance is no child of the
// test, so it is found this way and ended by its pid.
async function programsOfThisTest() {
  const pids = [];
  for (const pid of (await readdir('/proc')).filter((name) => /^\d+$/.test(name)).map(Number)) {
    const ours = await Promise.all([readlink(`/proc/${pid}/exe`), environment(pid)]).then(
      ([program, env]) => program === launcherBinary() && env.XDG_RUNTIME_DIR === launcher.env.XDG_RUNTIME_DIR,
      () => false,
    );
    if (ours && alive(pid)) pids.push(pid);
  }
  return pids;
}

test('after relaunch a new process of the same program answers the bridge, and the old one is gone', async () => {
  const old = launcher.pid;
  const oldCommandLine = await commandLine(old);
  // WebKitWebDriver gave the program the address of its inspector server, which the new process
  // inherits: another driver reaches the new page there.
  const { WEBKIT_INSPECTOR_SERVER: inspector } = await environment(old);
  try {
    // The page goes with the old process, maybe before the driver hears back from it.
    await launcher.driver.executeScript("window.__KORVASH__.invoke('framework:app|relaunch')").catch(() => {});
    await waitFor('the old process to end', () => !alive(old));
    let window;
    await waitFor('the new window', async () => {
      [window] = await mainWindows(launcher.display);
      return window !== undefined;
    });
    assert.notEqual(window.pid, old);
    assert.deepEqual(await programsOfThisTest(), [window.pid]);
    assert.deepEqual(await commandLine(window.pid), oldCommandLine);
    const attached = await attachDriver(launcher.env, inspector);
    try {
      assert.deepEqual(await attached.invoke('framework:app|version'), { ok: true, value: '1.1.0' });
      assert.deepEqual(await attached.invoke('get_os'), { ok: true, value: 'linux' });
    } finally {
      await attached.close();
    }
    // It holds the single-instance guard now: a further start hands over to it.
    assert.equal((await launcher.runAgain()).code, 0);
    assert.deepEqual((await mainWindows(launcher.display)).map(({ pid }) => pid), [window.pid]);
  } finally {
    const left = await programsOfThisTest();
    for (const pid of left) process.kill(pid, 'SIGTERM');
    await waitFor('the new instance to end', () => left.every((pid) => !alive(pid)));
  }
});
