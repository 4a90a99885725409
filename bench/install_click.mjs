// Drives the real program under Xvfb (through the end-to-end tests' helpers): installs the edition that
// KORVASH_DISTRIBUTION_URL serves, taking turns between `download_and_install` sent alone through the
// page's bridge and a click on the edition page's Install button, and prints the throughput ratio with
// the page's progress redraws per second and its web process's share of one core during the clicked
// installs. Run by bench/install_click.sh, which sets the environment.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { startLauncher, userFolders, waitFor } from '../tests/e2e/support/launcher.mjs';
import { overlayGone } from '../tests/e2e/support/page.mjs';
import { middleOf, xdotool } from '../tests/e2e/support/x11.mjs';

const rounds = 3;
// KORVASH_BENCH_ANIMATIONS=off: every animation and transition of the page switched off by a style
// sheet the benchmark adds, and what the page's script moves in animation frames (the spinners, the
// progress fill's ease) held to where it ends, so the cost of the progress steps themselves shows apart
// from the spinners.
const animationsOff = process.env.KORVASH_BENCH_ANIMATIONS === 'off';
const archiveBytes = Number(process.env.KORVASH_BENCH_ARCHIVE_BYTES);
const base = process.env.KORVASH_DISTRIBUTION_URL;
const edition = { appName: 'Korvash', profile: 'latest' };
const manifestUrl = `${base}/lr1/x86_64/latest/manifest.json`;
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

const folders = await userFolders();
folders.env.KORVASH_DISTRIBUTION_URL = base;
const launcher = await startLauncher({ folders });
const { driver } = launcher;

async function invokeOk(command, args = {}) {
  const reply = await launcher.invoke(command, args);
  if (!reply.ok) throw new Error(`${command} failed: ${reply.error}`);
  return reply.value;
}

// The program's web process: the child of the program that WebKit names so.
function webProcess() {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(join('/proc', entry, 'stat'), 'utf8');
    } catch {
      continue; // A process that ended while the list was read.
    }
    const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(fields[1]) === launcher.pid && name.startsWith('WebKitWebProces')) return Number(entry);
  }
  throw new Error('no web process of the program');
}
// The processor time a process has taken, in clock ticks.
const cpuTicks = (pid) => {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
const cpuSeconds = (pid) => cpuTicks(pid) / ticksPerSecond;

const face = '.play-button > button .button__base';

// Waits, for at most 15 s, until half a second passes in which the web process takes no processor time
// (not one clock tick): a player clicks once the page has shown itself, and what the page still does
// after the reload (reading the edition's status and the news, drawing them) is no part of the install.
async function settledPage(pid) {
  let before = cpuTicks(pid);
  for (let tries = 0; tries < 30; tries++) {
    await new Promise((wake) => setTimeout(wake, 500));
    const now = cpuTicks(pid);
    if (now === before) return;
    before = now;
  }
  console.error('  (the page did not settle within 15 s; clicking anyway)');
}

// The page shown afresh, so the edition's status comes from the disk again.
async function freshPage() {
  // The refresh may return before the new document replaces the old one, or before it is drawn and so
  // before its overlay is there: the new document's face comes with the overlay, which then has to go.
  await driver.executeScript('window.__oldPage = true');
  await driver.navigate().refresh();
  await waitFor('the page afresh', () => driver.executeScript('return !window.__oldPage'));
  await waitFor('the Install face', () =>
    driver.executeScript('return document.querySelector(arguments[0])?.textContent.trim() === "Install"', face),
  );
  await overlayGone(driver);
  if (animationsOff) await switchAnimationsOff();
}

async function switchAnimationsOff() {
  // The page admits only style elements that carry its nonce.
  await driver.executeScript(`const sheet = document.createElement('style');
    sheet.nonce = document.querySelector('meta[name="style-nonce"]').content;
    sheet.textContent = '*, *::before, *::after { animation: none !important; transition: none !important; }';
    document.head.append(sheet);
    if (!sheet.sheet) throw new Error('The page refused the style sheet that switches animations off.');
    // A frame every 100 ms, telling a time on a whole turn of the spinners and past the end of any ease:
    // the spinners stand still, and the fill's ease ends in the first frame after its step.
    window.requestAnimationFrame = (callback) =>
      setTimeout(() => callback(Math.ceil((performance.now() + 300) / 800) * 800), 100);`);
}

// Seconds of `download_and_install` alone, timed by the page.
async function bridgeInstall() {
  const reply = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     const start = performance.now();
     window.__KORVASH__.invoke('download_and_install', arguments[0]).then(
       () => done({ ok: true, seconds: (performance.now() - start) / 1000 }),
       (error) => done({ ok: false, error }));`,
    { ...edition, zipUrls: [`${base}/lr1/x86_64/latest/KorvashCE.tar.gz`], sigUrls: [] },
  );
  if (!reply.ok) throw new Error(`download_and_install failed: ${reply.error}`);
  return reply.seconds;
}

// Seconds from the click on Install to the Play face, timed by the page, with the frames in which the
// page changed anything and the web process's processor time meanwhile.
async function clickInstall() {
  await driver.executeScript(`
    const bench = (window.__bench = { start: 0, end: 0, frames: new Set() });
    // The frames in which the page changed something, told by the time of each change: a loop of
    // animation frames to count them would itself make the page draw every frame. A spinner's turn is
    // no progress redraw.
    const turnOnly = (record) => record.attributeName === 'style' && record.target.classList.contains('spinner');
    new MutationObserver((records) => {
      if (!bench.start || bench.end || records.every(turnOnly)) return;
      bench.frames.add(Math.floor(performance.now() / (1000 / 60)));
      if (document.querySelector(arguments[0])?.textContent.trim() === 'Play') bench.end = performance.now();
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    document.addEventListener('click', () => (bench.start = performance.now()), { capture: true, once: true });`, face);
  const pid = webProcess();
  // A player's click, through the X server: WebDriver's own click runs scripts of its own in the web
  // process to find where to press, which would count as the page's. The pointer waits in the screen's
  // corner, off the page's buttons, and comes onto the button with the click, so that in every round
  // the button's hover counts too.
  const button = await middleOf(launcher, { css: '.play-button > button' });
  await xdotool(launcher.display, 'mousemove', '0', '0');
  await settledPage(pid);
  const cpuBefore = cpuSeconds(pid);
  await xdotool(launcher.display, 'mousemove', ...button, 'click', '1');
  // One call that the page answers when the install is done: polling would itself keep the page busy.
  await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
    const check = () => (window.__bench.end ? done() : setTimeout(check, 100));
    check();`);
  const cpu = cpuSeconds(pid) - cpuBefore;
  const { start, end, redraws } = await driver.executeScript(
    'const { start, end, frames } = window.__bench; return { start, end, redraws: frames.size };',
  );
  const seconds = (end - start) / 1000;
  return { seconds, redrawsPerSecond: redraws / seconds, cpuShare: cpu / seconds };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mbPerSecond = (seconds) => archiveBytes / seconds / 1e6;

try {
  await driver.manage().setTimeouts({ script: 600000 });
  await overlayGone(driver);
  if (animationsOff) await switchAnimationsOff();
  await invokeOk('init');
  await invokeOk('set_download_location', { path: join(folders.root, 'Games') });
  await invokeOk('set_profile_location', { profile: 'latest', path: join(folders.root, 'Games', 'Korvash CE') });
  const bridge = [];
  const clicked = [];
  // Each install starts once what the one before wrote is on the disk, so its write-back slows neither.
  const settled = () => execFileSync('sync');
  for (let round = 0; round < rounds; round++) {
    settled();
    bridge.push(await bridgeInstall());
    await invokeOk('uninstall', { ...edition, manifestUrl });
    await freshPage();
    settled();
    clicked.push(await clickInstall());
    await invokeOk('uninstall', { ...edition, manifestUrl });
    await freshPage();
  }
  const bridgeSeconds = median(bridge);
  const clickSeconds = median(clicked.map(({ seconds }) => seconds));
  console.log(`animations ${animationsOff ? 'off' : 'on'}`);
  console.log(
    `install by clicking vs download_and_install through the bridge: ${(bridgeSeconds / clickSeconds).toFixed(2)}x (target >= 0.9)`,
  );
  console.log(
    `  ${(archiveBytes / 2 ** 30).toFixed(2)} GiB archive; bridge ${mbPerSecond(bridgeSeconds).toFixed(0)} MB/s, ` +
      `clicking ${mbPerSecond(clickSeconds).toFixed(0)} MB/s (medians of ${rounds})`,
  );
  const worst = (key) => Math.max(...clicked.map((run) => run[key]));
  console.log(`  progress redraws while installing: ${worst('redrawsPerSecond').toFixed(1)} a second at most (target <= 40)`);
  const cpuTarget = animationsOff ? 10 : 50;
  console.log(
    `  web process while installing: ${(worst('cpuShare') * 100).toFixed(1)} % of one core at most (target < ${cpuTarget} %)`,
  );
} finally {
  await launcher.close();
  await folders.remove();
}
