// What the X server shows, read with xwininfo and xprop (x11-utils), and what a player's pointer and
// keyboard do, sent with xdotool.
import { By } from 'selenium-webdriver';

import { run } from './processes.mjs';

async function x11(display, command, args) {
  const { code, stdout, stderr } = await run(command, args, { env: { PATH: process.env.PATH, DISPLAY: display } });
  if (code !== 0) throw new Error(`${command} ${args.join(' ')} failed: ${stderr}`);
  return stdout;
}

// What `query` about a window says, or undefined when the window went before it was asked, as
// windows do while a program starts or ends.
const unlessGone = (query) =>
  query.catch((error) => {
    if (/Bad ?Window|Bad ?Drawable|No such window/.test(error.message)) return undefined;
    throw error;
  });

// The whole window tree of `display`, read again when a window went while it was read.
async function windowTree(display) {
  for (let attempt = 1; attempt < 5; attempt++) {
    const tree = await unlessGone(x11(display, 'xwininfo', ['-root', '-tree']));
    if (tree !== undefined) return tree;
  }
  return x11(display, 'xwininfo', ['-root', '-tree']);
}

// The mapped top-level windows of the program's class, with their size, size hints and decorations.
// Under a window manager they sit inside its frames, so the whole tree is searched.
export async function mainWindows(display, windowClass = 'net.korvash.launcher') {
  const tree = await windowTree(display);
  const windows = [];
  for (const line of tree.split('\n')) {
    const found = line.match(/^\s+(0x[0-9a-f]+) "[^"]*": \("([^"]*)" "([^"]*)"\)/);
    if (!found || found[3] !== windowClass) continue;
    const id = found[1];
    const info = await unlessGone(x11(display, 'xwininfo', ['-id', id]));
    if (!info || !/Map State: IsViewable/.test(info)) continue;
    const props = await unlessGone(
      x11(display, 'xprop', ['-id', id, 'WM_NAME', '_NET_WM_PID', 'WM_NORMAL_HINTS', '_MOTIF_WM_HINTS']),
    );
    if (!props) continue;
    const minimum = props.match(/program specified minimum size: (\d+) by (\d+)/);
    const motif = props.match(/_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)/);
    windows.push({
      id,
      title: props.match(/WM_NAME\(\w+\) = "(.*)"/)?.[1],
      pid: Number(props.match(/_NET_WM_PID\(CARDINAL\) = (\d+)/)?.[1]),
      x: Number(info.match(/Absolute upper-left X:\s+(-?\d+)/)[1]),
      y: Number(info.match(/Absolute upper-left Y:\s+(-?\d+)/)[1]),
      width: Number(info.match(/Width: (\d+)/)[1]),
      height: Number(info.match(/Height: (\d+)/)[1]),
      minimum: minimum && { width: Number(minimum[1]), height: Number(minimum[2]) },
      // flags, functions, decorations, input mode, status: decorations count only with flag 0x2
      motifHints: motif && motif[1].split(',').map((field) => Number(field.trim())),
    });
  }
  return windows;
}

// A property of the root window as xprop prints it, or undefined when it is not set.
export async function rootProperty(display, name) {
  const line = await x11(display, 'xprop', ['-root', name]);
  return /not found|no such atom/.test(line) ? undefined : line.slice(line.indexOf('=') + 1).trim();
}

// Window `id` as the window system keeps it: mapped or not, its ICCCM state (Normal, Iconic,
// Withdrawn), its EWMH states without the _NET_WM_STATE_ prefix, and where it is on the screen.
export async function windowState(display, id) {
  const info = await x11(display, 'xwininfo', ['-id', id]);
  const props = await x11(display, 'xprop', ['-id', id, 'WM_STATE', '_NET_WM_STATE']);
  const states = props.match(/_NET_WM_STATE\(ATOM\) = (.*)/)?.[1] ?? '';
  const number = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    mapped: /Map State: IsViewable/.test(info),
    wmState: props.match(/window state: (\w+)/)?.[1] ?? 'Withdrawn',
    netStates: states
      .split(',')
      .map((state) => state.trim().replace(/^_NET_WM_STATE_/, ''))
      .filter(Boolean)
      .sort(),
    x: number('Absolute upper-left X'),
    y: number('Absolute upper-left Y'),
    width: number('Width'),
    height: number('Height'),
  };
}

// Runs xdotool on `display` (mousemove, mousedown, mouseup, click, key, search, ...).
export const xdotool = (display, ...args) => x11(display, 'xdotool', args);

// Presses with the pointer at the middle of the page's element `css` in the program's main window, as
// a player does (whatever lies on top there takes the press): `presses` clicks 40 ms apart.
export async function pressOn({ display, driver }, css, presses = 1) {
  const [window] = await mainWindows(display);
  const rect = await driver.findElement(By.css(css)).getRect();
  const point = [window.x + rect.x + rect.width / 2, window.y + rect.y + rect.height / 2].map((at) => String(Math.round(at)));
  await xdotool(display, 'mousemove', ...point);
  await xdotool(display, 'click', '--repeat', String(presses), '--delay', '40', '1');
}
