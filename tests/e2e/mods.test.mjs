// The mod manager through the page's bridge, checked on disk: a staged mod deployed into an edition's
// game folder under its load-order names, moved in the load order and withdrawn; a mod package fetched
// from a loopback server, unpacked into its staging folder, deployed and uninstalled. Each test works
// on an edition of its own, whose game folder holds the game's base archive and a file of the player's.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { join, relative, sep } from 'node:path';
import { after, before, test } from 'node:test';

import JSZip from 'jszip';

import { startLauncher, waitFor } from './support/launcher.mjs';

// What a game folder holds before any mod: nothing of it may change through deploying and withdrawing.
const gameFiles = {
  'resources0.k7z': randomBytes(300_000),
  'user.cfg': Buffer.from('fov=90\n'),
};

let launcher;

before(async () => {
  launcher = await startLauncher();
  await launcher.record('progress_info');
  assert.equal(await invokeOk('init'), null);
});
after(async () => {
  await launcher?.close();
});

async function invokeOk(command, args = {}) {
  const reply = await launcher.invoke(command, args);
  assert.equal(reply.ok, true, `${command} failed: ${reply.error}`);
  return reply.value;
}

const sha256 = (content) => createHash('sha256').update(content).digest('hex');

// Every file below `folder` by its path relative to it with slashes, with the digest of its bytes.
async function digestsBelow(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  const digests = {};
  for (const entry of entries.filter((found) => found.isFile())) {
    const path = join(entry.parentPath, entry.name);
    digests[relative(folder, path).split(sep).join('/')] = sha256(await readFile(path));
  }
  return digests;
}

const digestsOf = (files) =>
  Object.fromEntries(Object.entries(files).map(([name, content]) => [name, sha256(content)]));

// The kind the page records for a file of a downloaded package.
function fileType(filename) {
  const lowered = filename.toLowerCase();
  if (lowered.endsWith('.k7z')) return 'k7z';
  return lowered.endsWith('.xml') ? 'xml' : 'other';
}

// The edition `profile` installed in a folder of its own, with `gameFiles` in its game folder.
async function editionWithGame(profile) {
  const installFolder = join(launcher.folders.root, 'Games', profile);
  assert.equal(await invokeOk('set_profile_location', { profile, path: installFolder }), null);
  const gameFolder = join(installFolder, 'game');
  await mkdir(gameFolder, { recursive: true });
  for (const [name, content] of Object.entries(gameFiles)) await writeFile(join(gameFolder, name), content);
  assert.equal(await invokeOk('get_game_folder_path', { profile }), gameFolder);
  const modsFolder = await invokeOk('get_mods_dir', { profile });
  assert.equal(modsFolder, join(launcher.env.XDG_DATA_HOME, 'Korvash', 'Launcher', 'mods', profile));
  return { profile, gameFolder, modsFolder };
}

// The manifest record of a mod whose staging folder holds `files`, each hashed by the program as the
// page does it.
async function modRecord({ modsFolder }, { id, name, loadOrder, files }) {
  const fileRecords = [];
  for (const [filename, content] of Object.entries(files)) {
    const hash = await invokeOk('hash_file', { path: `${modsFolder}/${id}/${filename}` });
    assert.equal(hash, sha256(content), `the program's digest of ${filename}`);
    const size = content.length;
    fileRecords.push({ filename, hash, type: fileType(filename), enabled: true, size, modified: false });
  }
  return {
    id,
    apiModId: null,
    name,
    author: 'Tester',
    installedVersion: '1.0',
    installedVersionId: null,
    enabled: true,
    loadOrder,
    files: fileRecords,
    isCustom: false,
    isMap: false,
    installedAt: '2024-05-01T12:00:00.000Z',
  };
}

async function saveMods(profile, mods) {
  const manifest = { version: 1, mods, ignoredFiles: [] };
  assert.equal(await invokeOk('save_mod_manifest', { profile, manifest }), null);
  assert.deepEqual(await invokeOk('load_mod_manifest', { profile }), manifest);
}

// A loopback server that answers `path` with `body` and everything else with 404.
async function serveFile(path, body) {
  const server = createServer((request, response) => {
    if (request.url !== path) return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': 'application/zip', 'Content-Length': body.length });
    response.end(body);
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const close = () => {
    server.closeAllConnections();
    return new Promise((closed) => server.close(closed));
  };
  return { url: `http://127.0.0.1:${server.address().port}${path}`, close };
}

test('a staged mod is deployed under its load-order names, moved in the load order and withdrawn', async () => {
  const edition = await editionWithGame('latest');
  const { profile, gameFolder, modsFolder } = edition;
  // A mod of archives (one of the game's "resources" kind), a settings file and a text that is never
  // deployed; a second mod whose copy must outlive the first one's withdrawal.
  const hdTextures = {
    id: 'hd-textures',
    name: 'HD Textures',
    loadOrder: 2,
    files: {
      'resourcesHD.k7z': randomBytes(200_000),
      'cool.k7z': randomBytes(50_000),
      'settings.xml': Buffer.from('<settings><sharp>1</sharp></settings>\n'),
      'readme.txt': Buffer.from('Deployed by hand only.\n'),
    },
  };
  const uiPack = { id: 'ui-pack', name: 'UI Pack', loadOrder: 1, files: { 'resourcesUI.k7z': randomBytes(80_000) } };
  for (const mod of [hdTextures, uiPack]) {
    const staging = await invokeOk('get_mod_folder_path', { profile, modId: mod.id });
    assert.equal(staging, join(modsFolder, mod.id));
    await mkdir(staging);
    for (const [name, content] of Object.entries(mod.files)) await writeFile(join(staging, name), content);
  }
  await saveMods(profile, [await modRecord(edition, hdTextures), await modRecord(edition, uiPack)]);
  const untouched = digestsOf(gameFiles);
  const { files } = hdTextures;

  for (const { id, loadOrder } of [uiPack, hdTextures]) {
    assert.deepEqual(await invokeOk('enable_mod', { profile, modId: id, loadOrder, filenames: null }), []);
  }
  const uiPackCopy = { 'resources1-UI.k7z': sha256(uiPack.files['resourcesUI.k7z']) };
  assert.deepEqual(await digestsBelow(gameFolder), {
    ...untouched,
    ...uiPackCopy,
    'resources2-HD.k7z': sha256(files['resourcesHD.k7z']),
    'cool-2.k7z': sha256(files['cool.k7z']),
    'settings.xml': sha256(files['settings.xml']),
  });

  const reorder = { profile, modId: 'hd-textures', oldLoadOrder: 2, newLoadOrder: 3 };
  assert.equal(await invokeOk('reorder_mod', reorder), null);
  assert.deepEqual(await digestsBelow(gameFolder), {
    ...untouched,
    ...uiPackCopy,
    'resources3-HD.k7z': sha256(files['resourcesHD.k7z']),
    'cool-3.k7z': sha256(files['cool.k7z']),
    'settings.xml': sha256(files['settings.xml']),
  });

  assert.equal(await invokeOk('disable_mod', { profile, modId: 'hd-textures' }), null);
  assert.deepEqual(await digestsBelow(gameFolder), { ...untouched, ...uiPackCopy });
  assert.equal(await invokeOk('disable_mod', { profile, modId: 'ui-pack' }), null);
  assert.deepEqual(await digestsBelow(gameFolder), untouched);
  // Withdrawing leaves the staged files for the next deployment.
  assert.deepEqual(await digestsBelow(join(modsFolder, 'hd-textures')), digestsOf(files));
});

test('a mod package from the catalogue is downloaded, unpacked flat, deployed and uninstalled', async () => {
  const edition = await editionWithGame('beta');
  const { profile, gameFolder, modsFolder } = edition;
  // The package keeps its files in one folder, as packers do; large enough to arrive in many pieces.
  const modFiles = {
    'resourcesMaps.k7z': randomBytes(1_500_000),
    'balance.xml': Buffer.from('<balance><armor>1.25</armor></balance>\n'),
    'readme.txt': Buffer.from('Big Mod 1.2\n'),
  };
  const zip = new JSZip();
  zip.file('Big Mod/resourcesMaps.k7z', modFiles['resourcesMaps.k7z']);
  zip.file('Big Mod/config/balance.xml', modFiles['balance.xml']);
  zip.file('Big Mod/docs/readme.txt', modFiles['readme.txt']);
  const archive = await zip.generateAsync({ type: 'nodebuffer', compression: 'DEFLATE' });
  const server = await serveFile('/files/big-mod-1.2.zip', archive);
  const modId = 'big-mod';
  const staging = join(modsFolder, modId);
  try {
    const earlier = (await launcher.recorded('progress_info')).length;
    const filename = 'big-mod-1.2.zip';
    const downloaded = await invokeOk('download_mod_file', { profile, modId, url: server.url, filename });
    assert.equal(downloaded, join(staging, filename));
    assert.ok((await readFile(join(staging, filename))).equals(archive), 'the downloaded package differs');

    let events = [];
    await waitFor('the last progress event of the download', async () => {
      events = (await launcher.recorded('progress_info')).slice(earlier);
      return events.some((event) => event.current === archive.length);
    });
    // A burst of progress reaches the page as its newest event, so a quick download may show only its end.
    assert.ok(events.length >= 1, `a download of ${archive.length} bytes without progress`);
    let previous = 0;
    for (const event of events) {
      assert.deepEqual(event, { state: 'downloading', total: archive.length, current: event.current });
      assert.ok(event.current > previous && event.current <= event.total, `${event.current} after ${previous}`);
      previous = event.current;
    }
  } finally {
    await server.close();
  }

  const extracted = await invokeOk('extract_mod_package', { profile, modId, archiveFilename: 'big-mod-1.2.zip' });
  assert.deepEqual(extracted.sort((a, b) => a.filename.localeCompare(b.filename)), [
    { filename: 'balance.xml', file_type: 'xml', size: modFiles['balance.xml'].length },
    { filename: 'readme.txt', file_type: 'other', size: modFiles['readme.txt'].length },
    { filename: 'resourcesMaps.k7z', file_type: 'k7z', size: modFiles['resourcesMaps.k7z'].length },
  ]);
  // Flat, without the package or its scratch folder.
  assert.deepEqual(await digestsBelow(staging), digestsOf(modFiles));

  const bigMod = { id: modId, name: 'Big Mod', loadOrder: 1, files: modFiles };
  await saveMods(profile, [await modRecord(edition, bigMod)]);
  assert.deepEqual(await invokeOk('enable_mod', { profile, modId, loadOrder: 1 }), []);
  assert.deepEqual(await digestsBelow(gameFolder), {
    ...digestsOf(gameFiles),
    'resources1-Maps.k7z': sha256(modFiles['resourcesMaps.k7z']),
    'balance.xml': sha256(modFiles['balance.xml']),
  });

  assert.equal(await invokeOk('uninstall_mod', { profile, modId }), null);
  assert.equal(existsSync(staging), false, 'the staging folder is still there');
  assert.deepEqual(await digestsBelow(gameFolder), digestsOf(gameFiles));
  assert.ok(existsSync(join(modsFolder, 'mods.json')), 'the uninstall took the manifest with it');
});
