// What the X server shows, read with xwininfo and xprop (x11-utils).
import { run } from './processes.mjs';

async function x11(display, command, args) {
  const { code, stdout, stderr } = await run(command, args, { env: { PATH: process.env.PATH, DISPLAY: display } });
  if (code !== 0) throw new Error(`${command} ${args.join(' ')} failed: ${stderr}`);
  return stdout;
}

// The mapped top-level windows of the program's class, with their size, size hints and decorations.
export async function mainWindows(display, windowClass = 'net.korvash.launcher') {
  const tree = await x11(display, 'xwininfo', ['-root', '-children']);
  const windows = [];
  for (const line of tree.split('\n')) {
    const found = line.match(/^\s+(0x[0-9a-f]+) "[^"]*": \("([^"]*)" "([^"]*)"\)/);
    if (!found || found[3] !== windowClass) continue;
    const id = found[1];
    const info = await x11(display, 'xwininfo', ['-id', id]);
    if (!/Map State: IsViewable/.test(info)) continue;
    const props = await x11(display, 'xprop', ['-id', id, 'WM_NAME', '_NET_WM_PID', 'WM_NORMAL_HINTS', '_MOTIF_WM_HINTS']);
    const minimum = props.match(/program specified minimum size: (\d+) by (\d+)/);
    const motif = props.match(/_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)/);
    windows.push({
      id,
      title: props.match(/WM_NAME\(\w+\) = "(.*)"/)?.[1],
      pid: Number(props.match(/_NET_WM_PID\(CARDINAL\) = (\d+)/)?.[1]),
      width: Number(info.match(/Width: (\d+)/)[1]),
      height: Number(info.match(/Height: (\d+)/)[1]),
      minimum: minimum && { width: Number(minimum[1]), height: Number(minimum[2]) },
      // flags, functions, decorations, input mode, status: decorations count only with flag 0x2
      motifHints: motif && motif[1].split(',').map((field) => Number(field.trim())),
    });
  }
  return windows;
}
