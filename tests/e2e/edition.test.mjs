// One edition's life through the page's bridge, against the stand-in distribution server: installed from
// its archive, broken and repaired by verification and patching, uninstalled. The tests run in this order
// and each starts where the one before left the edition.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { join, relative, sep } from 'node:path';
import { after, before, test } from 'node:test';

import { serveEdition } from './support/dist_server.mjs';
import { startLauncher, waitFor } from './support/launcher.mjs';

const edition = { appName: 'Korvash', profile: 'latest' };

// Large enough that the archive and the patch arrive in many pieces, each with its event.
const gameFiles = {
  'korvash.exe': Buffer.from('MZ stand-in for the game'),
  'data/maps/frontier.map': randomBytes(1_500_000),
  'data/sounds/deep/voice.ogg': randomBytes(40_000),
  'textures/Grüße aus Þórsmörk.txt': Buffer.from('Grüße – ünïcødé\n'),
  'readme.txt': Buffer.from('Read me.\n'),
};
const brokenFile = 'data/maps/frontier.map';
const missingFile = 'textures/Grüße aus Þórsmörk.txt';

let launcher;
let server;
let installFolder;
let launcherFolder;

before(async () => {
  server = await serveEdition({ files: gameFiles, profile: edition.profile, version: '1.0.0' });
  launcher = await startLauncher();
  installFolder = join(launcher.folders.root, 'Spiele', 'Korvash CE');
  launcherFolder = join(launcher.env.XDG_DATA_HOME, 'Korvash', 'Launcher');
  await launcher.record('progress_info');
});
after(async () => {
  await launcher?.close();
  await server?.close();
});

async function invokeOk(command, args = {}) {
  const reply = await launcher.invoke(command, args);
  assert.equal(reply.ok, true, `${command} failed: ${reply.error}`);
  return reply.value;
}

// The `progress_info` payloads the page saw while `action` ran, once the last one (`isLast`) is in.
async function progressDuring(action, isLast) {
  const before = (await launcher.recorded('progress_info')).length;
  const value = await action();
  let events = [];
  await waitFor('the last progress event', async () => {
    events = (await launcher.recorded('progress_info')).slice(before);
    return events.some(isLast);
  });
  return { value, events };
}

// A download's events: one total for all, `current` rising to it and never above it. A burst of progress
// reaches the page as its newest event, so a quick download may show only its end.
function assertDownloadProgress(events, total) {
  assert.ok(events.length >= 1, `a download of ${total} bytes without progress`);
  let previous = 0;
  for (const event of events) {
    assert.deepEqual(Object.keys(event).sort(), ['current', 'state', 'total']);
    assert.equal(event.state, 'downloading');
    assert.equal(event.total, total);
    assert.ok(event.current > previous && event.current <= total, `current ${event.current} after ${previous}`);
    previous = event.current;
  }
  assert.equal(previous, total);
}

// Every file below `folder`, by its path relative to it with slashes.
async function filesBelow(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => relative(folder, join(entry.parentPath, entry.name)).split(sep).join('/'))
    .sort();
}

async function assertGameWhole() {
  const manifestText = await readFile(server.publishedFile('manifest.json'), 'utf8');
  assert.deepEqual(await filesBelow(installFolder), [...Object.keys(gameFiles), 'manifest.json'].sort());
  for (const [name, content] of Object.entries(gameFiles)) {
    assert.ok((await readFile(join(installFolder, name))).equals(content), `${name} differs`);
  }
  assert.equal(await readFile(join(installFolder, 'manifest.json'), 'utf8'), manifestText);
}

test('the archive installs into the folder chosen for the edition, its download and unpacking shown', async () => {
  assert.equal(await invokeOk('init'), null);
  assert.equal(await invokeOk('set_profile_location', { profile: edition.profile, path: installFolder }), null);
  assert.equal(await invokeOk('get_install_path', edition), installFolder);
  assert.equal(await invokeOk('exists', edition), false);

  const { value, events } = await progressDuring(
    () => invokeOk('download_and_install', { ...edition, zipUrls: [server.archiveUrl], sigUrls: [] }),
    (event) => event.state === 'installing',
  );
  assert.equal(value, null);
  const archiveSize = (await stat(server.publishedFile('KorvashCE.tar.gz'))).size;
  assertDownloadProgress(events.slice(0, -1), archiveSize);
  assert.deepEqual(events.at(-1), { state: 'installing', total: 0, current: 0 });

  await assertGameWhole();
  assert.deepEqual(await readdir(join(launcherFolder, 'Temp')), [], 'the downloaded archive is left behind');
  assert.equal(await invokeOk('exists', edition), true);
  // The page records the version once the install has succeeded.
  await invokeOk('save_installed_version', { ...edition, version: '1.0.0' });
  assert.equal(await invokeOk('get_installed_version', edition), '1.0.0');
});

test('verification asks for a repair only for a missing file, and patching restores it and a changed one', async () => {
  const manifestUrl = server.manifestUrl;
  const broken = Buffer.from(gameFiles[brokenFile]);
  broken[0] ^= 0xff;
  broken[broken.length - 1] ^= 0xff;
  await writeFile(join(installFolder, brokenFile), broken);
  const verify = () =>
    progressDuring(
      () => invokeOk('verify_files', { ...edition, manifestUrl }),
      (event) => event.state === 'verifying',
    );
  // Verification looks only at which files are there, not at their content.
  let verified = await verify();
  assert.equal(verified.value, false);
  assert.deepEqual(verified.events, [{ state: 'verifying', total: 0, current: 0 }]);

  await rm(join(installFolder, missingFile));
  verified = await verify();
  assert.equal(verified.value, true);
  assert.deepEqual(verified.events, [{ state: 'verifying', total: 0, current: 0 }]);

  const repairSize = gameFiles[brokenFile].length + gameFiles[missingFile].length;
  const { value, events } = await progressDuring(
    () => invokeOk('patch_update', { ...edition, manifestUrl }),
    (event) => event.state === 'downloading' && event.current === repairSize,
  );
  assert.deepEqual(Object.keys(value), ['repaired', 'skipped']);
  assert.deepEqual({ ...value, repaired: [...value.repaired].sort() }, {
    repaired: [brokenFile, missingFile].sort(),
    skipped: [],
  });
  assert.deepEqual(events.slice(0, 2), [
    { state: 'checking', total: 0, current: 0 },
    { state: 'checking', total: Object.keys(gameFiles).length, current: 0 },
  ]);
  assertDownloadProgress(events.slice(2), repairSize);

  await assertGameWhole();
  assert.deepEqual(await readdir(join(launcherFolder, 'Temp')), [], 'downloads of the patch are left behind');
  assert.equal((await verify()).value, false);
});

test('uninstalling removes the edition with its folder and forgets its version', async () => {
  assert.equal(await invokeOk('uninstall', { ...edition, manifestUrl: server.manifestUrl }), null);

  assert.equal(existsSync(installFolder), false, 'the install folder is still there');
  assert.ok(existsSync(join(installFolder, '..')), 'the folder around the install folder went too');
  assert.equal(await invokeOk('exists', edition), false);
  assert.equal(await invokeOk('get_installed_version', edition), null);
  const settings = JSON.parse(await readFile(join(launcherFolder, 'settings.json'), 'utf8'));
  assert.deepEqual(settings.profile_versions, {});
  assert.deepEqual(settings.profile_locations, { [edition.profile]: installFolder });
});
