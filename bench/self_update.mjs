// Driven by bench/self_update.sh: times the launcher's update from the player's click to the relaunched
// launcher's first paint, against curl + minisign -V + tar -xzf of the same package from the same
// loopback service, taking turns; prints the medians and their ratio.
//   node bench/self_update.mjs <old package> <new package> <its signature> <public-key file> <runs>
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startCommunityServer } from '../tests/e2e/support/community_server.mjs';
import { alive, run, startLauncher, waitFor } from '../tests/e2e/support/launcher.mjs';
import { foldersFor } from '../tests/e2e/support/launcher_with_services.mjs';
import { mainWindows } from '../tests/e2e/support/x11.mjs';

const [oldPackage, newPackage, signature, publicKey, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const service = await startCommunityServer({ launcherRelease: { version: '1.2.0', package: newPackage, signature } });
const feed = await (await fetch(`${service.url}/api/launcherupdates/latest`)).json();
const packageUrl = Object.values(feed.platforms)[0].url;

async function reference() {
  const folder = await mkdtemp(join(tmpdir(), 'korvash-bench-reference-'));
  try {
    const file = join(folder, 'package.tar.gz');
    await mkdir(join(folder, 'unpacked'));
    const started = performance.now();
    const steps = [
      ['curl', ['-sf', '-o', file, packageUrl]],
      ['minisign', ['-Vq', '-p', publicKey, '-m', file, '-x', signature]],
      ['tar', ['-xzf', file, '-C', join(folder, 'unpacked')]],
    ];
    for (const [command, args] of steps) {
      const { code, stderr } = await run(command, args, { limit: 120000 });
      if (code !== 0) throw new Error(`${command} failed: ${stderr}`);
    }
    return performance.now() - started;
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

async function update() {
  const folders = await foldersFor(service);
  folders.env.KORVASH_TRACE_STARTUP = '1';
  const root = join(folders.root, 'install');
  await mkdir(join(folders.root, 'unpacked'));
  await run('tar', ['-xzf', oldPackage, '-C', join(folders.root, 'unpacked')]);
  await run(join(folders.root, 'unpacked/korvash-launcher-1.1.0/install.sh'), [], {
    env: { ...folders.env, KORVASH_INSTALL_ROOT: root },
  });
  const launcher = await startLauncher({ folders, binary: join(root, 'current/bin/korvash-launcher') });
  let newPid;
  try {
    const { driver } = launcher;
    await waitFor('the update control', () => driver.executeScript("return !!document.querySelector('.launcher-version--update')"), {
      limit: 60000,
    });
    await sleep(500);
    const log = join(folders.env.XDG_DATA_HOME, 'net.korvash.launcher/logs/korvash-launcher.log');
    const paintsBefore = ((await readFile(log, 'utf8')).match(/first contentful paint/g) ?? []).length;
    // The page's clock is the wall clock of the paint times in the log.
    const clicked = await driver.executeScript("document.querySelector('.launcher-version--update').click(); return Date.now();");
    let painted;
    await waitFor(
      'the relaunched launcher to paint',
      async () => {
        const paints = [...(await readFile(log, 'utf8')).matchAll(/first contentful paint at ([\d.]+) ms/g)];
        painted = paints.length > paintsBefore ? Number(paints.at(-1)[1]) : undefined;
        return painted !== undefined;
      },
      { limit: 120000, every: 20 },
    );
    [{ pid: newPid } = {}] = await mainWindows(launcher.display);
    return painted - clicked;
  } finally {
    if (newPid && newPid !== launcher.pid && alive(newPid)) process.kill(newPid, 'SIGTERM');
    await waitFor('the relaunched launcher to end', () => !newPid || !alive(newPid)).catch(() => {});
    await launcher.close();
    await folders.remove();
  }
}

try {
  const ours = [];
  const theirs = [];
  for (let index = 0; index < runs; index++) {
    theirs.push(await reference());
    ours.push(await update());
  }
  const [launcherTime, referenceTime] = [median(ours), median(theirs)];
  console.log(`update from click to first paint: ${launcherTime.toFixed(0)} ms (median of ${runs})`);
  console.log(`curl + minisign -V + tar -xzf:    ${referenceTime.toFixed(0)} ms`);
  console.log(`ratio: ${(launcherTime / referenceTime).toFixed(2)} (target: at most 1.30)`);
} finally {
  await service.close();
}
