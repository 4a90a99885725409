// The launcher updates itself by clicks: a build of 1.1.0, installed from its package as a person does,
// finds 1.2.0 on the community service, shows it in the sidebar's footer, installs it on a click and
// starts again as 1.2.0; a package signed with another key is refused and 1.1.0 stays, and so does a
// package whose body never ends, cut off at the most a package may hold.
// The two versions are built from this tree by scripts/package.sh, with a signing key made here, in a
// build folder beside the one under test (KORVASH_PACKAGE_BUILD names another).
import assert from 'node:assert/strict';
import { copyFile, mkdir, mkdtemp, readdir, readFile, readlink, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { By } from 'selenium-webdriver';

import { startCommunityServer } from './support/community_server.mjs';
import { alive, attachDriver, launcherBinary, logFileIn, run, startLauncher, waitFor } from './support/launcher.mjs';
import { foldersFor } from './support/launcher_with_services.mjs';
import { click, screenshot } from './support/page.mjs';
import { mainWindows } from './support/x11.mjs';

const source = fileURLToPath(new URL('../..', import.meta.url));
const testedBuild = resolve(dirname(launcherBinary()), '../..');
const packageBuild = process.env.KORVASH_PACKAGE_BUILD ?? `${testedBuild}-packages`;
const platform = `linux-${process.arch === 'x64' ? 'x86_64' : process.arch}`;
const minutes = (count) => count * 60000;

let work;
const packages = {};
before(async () => {
  work = await mkdtemp(join(tmpdir(), 'korvash-self-update-'));
  for (const key of ['trusted', 'other']) {
    const made = await run('minisign', ['-G', '-W', '-p', join(work, `${key}.pub`), '-s', join(work, `${key}.key`)]);
    assert.equal(made.code, 0, made.stderr);
  }
  // Built as the tested build is, so that its compiled files serve again.
  const cache = await readFile(join(testedBuild, 'CMakeCache.txt'), 'utf8');
  const setting = (name) => cache.match(new RegExp(`^${name}:[A-Z]+=(.*)$`, 'm'))?.[1] ?? '';
  const options = ['-DKORVASH_BUILD_TESTS=OFF'];
  const flags = `CMAKE_CXX_FLAGS_${setting('CMAKE_BUILD_TYPE').toUpperCase()}`;
  for (const name of ['CMAKE_BUILD_TYPE', flags, 'CMAKE_CXX_COMPILER_LAUNCHER', 'CMAKE_UNITY_BUILD', 'KORVASH_WERROR',
    'KORVASH_SANITIZE']) {
    if (setting(name)) options.push(`-D${name}=${setting(name)}`);
  }
  for (const version of ['1.1.0', '1.2.0']) {
    const output = join(work, version);
    const script = ['--secret-key', join(work, 'trusted.key'), '--version', version, '--build', packageBuild];
    const made = await run(join(source, 'scripts/package.sh'), [...script, '--output', output, '--', ...options], {
      limit: minutes(30),
    });
    assert.equal(made.code, 0, made.stderr);
    packages[version] = join(output, `korvash-launcher-${version}-${platform}.tar.gz`);
  }
  // The same package of 1.2.0, signed as the release it is but with a key the launcher does not trust.
  const forged = join(work, 'forged', `korvash-launcher-1.2.0-${platform}.tar.gz`);
  await mkdir(dirname(forged));
  await copyFile(packages['1.2.0'], forged);
  const signed = await run('minisign', [
    '-S', '-s', join(work, 'other.key'), '-m', forged, '-t', `korvash-launcher 1.2.0 ${platform}`,
  ]);
  assert.equal(signed.code, 0, signed.stderr);
  packages.forged = forged;
}, { timeout: minutes(40) });
after(async () => {
  await rm(work, { recursive: true, force: true });
});

// Installs the package of 1.1.0 for the user of `folders` with the install script it carries.
async function install(folders) {
  const unpacked = join(folders.root, 'unpacked');
  await mkdir(unpacked);
  assert.equal((await run('tar', ['-xzf', packages['1.1.0'], '-C', unpacked])).code, 0);
  const root = join(folders.root, 'install');
  const installed = await run(join(unpacked, 'korvash-launcher-1.1.0/install.sh'), [], {
    env: { ...folders.env, KORVASH_INSTALL_ROOT: root },
  });
  assert.equal(installed.code, 0, installed.stderr);
  return root;
}

// The launcher 1.1.0 from its installation, against a community service that offers `offered`.
async function startInstalled(offered, failures = []) {
  const service = await startCommunityServer({
    launcherRelease: { version: '1.2.0', package: offered, signature: `${offered}.minisig` },
    failures,
  });
  const folders = await foldersFor(service);
  const root = await install(folders);
  const launcher = await startLauncher({ folders, binary: join(root, 'current/bin/korvash-launcher') });
  const close = async () => {
    await launcher.close();
    await folders.remove();
    await service.close();
  };
  return { launcher, root, service, close };
}

// After a refused update: 1.1.0 runs on, and its installation holds it alone, nothing of the try left.
async function assertOldVersionStays(launcher, root) {
  assert.ok(alive(launcher.pid));
  assert.deepEqual(await launcher.invoke('framework:app|version'), { ok: true, value: '1.1.0' });
  assert.equal(await readlink(join(root, 'current')), 'versions/1.1.0');
  assert.deepEqual((await readdir(root)).sort(), ['current', 'versions']);
  assert.deepEqual(await readdir(join(root, 'versions')), ['1.1.0']);
}

// The launcher's log, as far as it is written.
const logOf = (launcher) => readFile(logFileIn(launcher.env), 'utf8').catch(() => '');

// How much of a package the install under way in `root` has downloaded so far (0 before and after).
async function downloadedBytes(root) {
  const [temporary] = (await readdir(root)).filter((name) => name.startsWith('.update-'));
  if (!temporary) return 0;
  return (await stat(join(root, temporary, 'package.tar.gz')).catch(() => ({ size: 0 }))).size;
}

const footer = (driver) =>
  driver.executeScript(`
    const version = document.querySelector('.launcher-version');
    return version && {
      text: version.textContent,
      update: version.classList.contains('launcher-version--update'),
      colour: getComputedStyle(version).color,
      download: !!document.querySelector('.launcher-update-download'),
    };`);

async function waitForUpdateFace(driver) {
  let face;
  await waitFor('the footer to offer the update', async () => (face = await footer(driver))?.update, { limit: 30000 });
  return face;
}

test('1.1.0 finds 1.2.0, installs it on a click and starts again as 1.2.0', { timeout: minutes(3) }, async () => {
  // The package comes slowly, so the footer's face while it installs can be seen.
  const { launcher, root, close } = await startInstalled(packages['1.2.0'], ['/launcherupdates/*=slow:2']);
  let newPid;
  try {
    const { driver } = launcher;
    assert.deepEqual(await waitForUpdateFace(driver), {
      text: 'v1.1.0',
      update: true,
      colour: 'rgb(245, 197, 66)',
      download: true,
    });
    await screenshot(driver, 'footer-update-available');
    const { WEBKIT_INSPECTOR_SERVER: inspector } = Object.fromEntries(
      (await readFile(`/proc/${launcher.pid}/environ`, 'utf8')).split('\0').map((entry) => entry.split(/=(.*)/s)),
    );

    await click(driver, By.css('.launcher-version--update'));
    await waitFor('the updating face', async () => (await footer(driver))?.text.includes('Updating...'));
    assert.equal((await footer(driver)).download, false);
    await screenshot(driver, 'footer-updating');

    await waitFor('the old process to end', () => !alive(launcher.pid), { limit: 60000 });
    let window;
    await waitFor('the new window', async () => ([window] = await mainWindows(launcher.display)) && window, {
      limit: 30000,
    });
    newPid = window.pid;
    assert.equal(await readlink(`/proc/${newPid}/exe`), join(root, 'versions/1.2.0/bin/korvash-launcher'));
    assert.equal(await readlink(join(root, 'current')), 'versions/1.2.0');
    assert.deepEqual((await readdir(join(root, 'versions'))).sort(), ['1.1.0', '1.2.0']);

    const attached = await attachDriver(launcher.env, inspector);
    try {
      assert.deepEqual(await attached.invoke('framework:app|version'), { ok: true, value: '1.2.0' });
      // Up to date now: the plain face.
      await waitFor('the footer', async () => (await footer(attached.driver))?.text === 'v1.2.0');
      assert.deepEqual(await footer(attached.driver), {
        text: 'v1.2.0',
        update: false,
        colour: 'rgb(255, 255, 255)',
        download: false,
      });
      await screenshot(attached.driver, 'footer-up-to-date');
    } finally {
      await attached.close();
    }
  } finally {
    if (newPid && alive(newPid)) {
      process.kill(newPid, 'SIGTERM');
      await waitFor('the new instance to end', () => !alive(newPid));
    }
    await close();
  }
});

test('a package signed with another key is refused: the footer comes back and 1.1.0 stays', { timeout: minutes(3) }, async () => {
  const { launcher, root, close } = await startInstalled(packages.forged);
  try {
    const { driver } = launcher;
    await waitForUpdateFace(driver);
    await click(driver, By.css('.launcher-version--update'));
    // The refusal brings the controls back for another try.
    await waitFor('the updating face', async () => (await footer(driver))?.text.includes('Updating...')).catch(() => {});
    await waitForUpdateFace(driver);
    await assertOldVersionStays(launcher, root);
  } finally {
    await close();
  }
});

test('a package whose body never ends is cut off at 256 MiB and deleted: the footer comes back and 1.1.0 stays', {
  timeout: minutes(3),
}, async () => {
  const { launcher, root, service, close } = await startInstalled(packages['1.2.0'], ['/launcherupdates/*=endless']);
  try {
    const { driver } = launcher;
    await waitForUpdateFace(driver);
    await click(driver, By.css('.launcher-version--update'));
    // Loopback fills the limit within seconds; what is on the disk is looked at all the while.
    const limit = 256 * 2 ** 20;
    const url = `${service.url}/launcherupdates/${basename(packages['1.2.0'])}`;
    const refusal = `Launcher update failed: The update cannot be downloaded. The answer from ${url} is larger than 256 MiB.`;
    await waitFor('the download to be cut off', async () => {
      const downloaded = await downloadedBytes(root);
      assert.ok(downloaded <= limit, `${downloaded} bytes of the package are on the disk`);
      return (await logOf(launcher)).includes(refusal);
    }, { limit: 60000, every: 20 });
    // The controls are back for another try (lit up, as the pointer is still on them).
    const { text, download } = await waitForUpdateFace(driver);
    assert.deepEqual({ text, download }, { text: 'v1.1.0', download: true });
    await assertOldVersionStays(launcher, root);
  } finally {
    await close();
  }
});
