import { isMaximized, maximizeWindow, startDragging, unmaximizeWindow } from '../platform/window';

// Two presses within this time toggle maximize; a press held this long drags the window.
export const PRESS_WINDOW_MS = 130;

// One title bar per window, so its count lives in the module.
let presses = 0;
let dragTimer: ReturnType<typeof setTimeout> | undefined;
// A move asked for after the button went up would follow the pointer until the next click on some
// window systems, so only a press still held drags.
let held = false;

export const reportWindowFailure = (failure: unknown) => console.error('Window operation failed:', failure);

async function toggleMaximize() {
  await ((await isMaximized()) ? unmaximizeWindow() : maximizeWindow());
}

export function countTitleBarPress(): void {
  held = true;
  presses += 1;
  if (presses === 2) {
    clearTimeout(dragTimer);
    dragTimer = undefined;
    presses = 0;
    toggleMaximize().catch(reportWindowFailure);
    return;
  }
  dragTimer = setTimeout(() => {
    dragTimer = undefined;
    presses = 0;
    if (held) startDragging().catch(reportWindowFailure);
  }, PRESS_WINDOW_MS);
}

// Wherever the button goes up, inside the window or not.
export function releaseTitleBarPress(): void {
  held = false;
}
