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

// Where a window is on the screen and how large, as `xwininfo -id` prints it.
const placeOf = (info) => ({
  x: Number(info.match(/Absolute upper-left X:\s+(-?\d+)/)[1]),
  y: Number(info.match(/Absolute upper-left Y:\s+(-?\d+)/)[1]),
  width: Number(info.match(/Width: (\d+)/)[1]),
  height: Number(info.match(/Height: (\d+)/)[1]),
});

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
      ...placeOf(info),
      minimum: minimum && { width: Number(minimum[1]), height: Number(minimum[2]) },
      // flags, functions, decorations, input mode, status: decorations count only with flag 0x2
      motifHints: motif && motif[1].split(',').map((field) => Number(field.trim())),
    });
  }
  return windows;
}

// The windows on the screen straight on the root that no window manager may frame (override-redirect):
// the menus and tooltips programs pop up, with where they are. GTK keeps windows of its own mapped off
// the screen, above and left of it, which nobody sees.
export async function popupWindows(display) {
  const children = await x11(display, 'xwininfo', ['-root', '-children']);
  const popups = [];
  for (const [, id] of children.matchAll(/^\s+(0x[0-9a-f]+)/gm)) {
    const info = await unlessGone(x11(display, 'xwininfo', ['-id', id]));
    if (!info || !/Map State: IsViewable/.test(info) || !/Override Redirect State: yes/.test(info)) continue;
    const place = placeOf(info);
    if (place.x + place.width > 0 && place.y + place.height > 0) popups.push({ id, ...place });
  }
  return popups;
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
  return {
    mapped: /Map State: IsViewable/.test(info),
    wmState: props.match(/window state: (\w+)/)?.[1] ?? 'Withdrawn',
    netStates: states
      .split(',')
      .map((state) => state.trim().replace(/^_NET_WM_STATE_/, ''))
      .filter(Boolean)
      .sort(),
    ...placeOf(info),
  };
}

// Runs xdotool on `display` (mousemove, mousedown, mouseup, click, key, search, ...).
export const xdotool = (display, ...args) => x11(display, 'xdotool', args);

// Where on the screen the middle of the page's element `locator` in the program's main window is, as
// xdotool's arguments.
export async function middleOf({ display, driver }, locator) {
  const [window] = await mainWindows(display);
  const rect = await driver.findElement(locator).getRect();
  return [window.x + rect.x + rect.width / 2, window.y + rect.y + rect.height / 2].map((at) => String(Math.round(at)));
}

// Moves the pointer to the middle of the page's element `locator` in the program's main window.
export async function pointAt(launcher, locator) {
  await xdotool(launcher.display, 'mousemove', ...(await middleOf(launcher, locator)));
}

// Presses with the pointer at the middle of the page's element `css` in the program's main window, as
// a player does (whatever lies on top there takes the press): `presses` clicks 40 ms apart.
export async function pressOn(launcher, css, presses = 1) {
  await pointAt(launcher, By.css(css));
  await xdotool(launcher.display, 'click', '--repeat', String(presses), '--delay', '40', '1');
}

// Presses the pointer's right button at the middle of the page's element `locator`, as a player asks
// for a menu there.
export async function rightClickOn(launcher, locator) {
  await pointAt(launcher, locator);
  await xdotool(launcher.display, 'click', '3');
}
