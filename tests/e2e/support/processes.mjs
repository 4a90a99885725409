// The helper processes of a test. Every process started here is ended by its pid.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';

const running = new Set();

// Starts `command`; its standard output and error collect in `stdout` and `stderr`.
export function start(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  child.stdoutText = '';
  child.stderrText = '';
  child.stdout?.setEncoding('utf8').on('data', (text) => (child.stdoutText += text));
  child.stderr?.setEncoding('utf8').on('data', (text) => (child.stderrText += text));
  child.ended = once(child, 'exit').then(([code, signal]) => {
    running.delete(child);
    return { code, signal };
  });
  running.add(child);
  return child;
}

// Ends one process: SIGTERM, then SIGKILL when it is still there after a while.
export async function end(child) {
  if (running.has(child)) {
    process.kill(child.pid, 'SIGTERM');
    const timer = setTimeout(() => running.has(child) && process.kill(child.pid, 'SIGKILL'), 5000);
    await child.ended;
    clearTimeout(timer);
  }
  return child.ended;
}

// The processes started here that still run, the oldest first.
export const runningNow = () => [...running];

// Ends every process still running that was started here, the latest first, except those in `keep`.
export async function endAll(keep = []) {
  for (const child of [...running].reverse()) if (!keep.includes(child)) await end(child);
}

// Runs `command` to its end, or ends it after `limit` milliseconds.
export async function run(command, args, { limit = 30000, ...options } = {}) {
  const child = start(command, args, options);
  const timer = setTimeout(() => end(child), limit);
  const { code, signal } = await child.ended;
  clearTimeout(timer);
  return { code, signal, stdout: child.stdoutText, stderr: child.stderrText };
}

// Resolves when `condition` holds, checking every `every` milliseconds; fails after `limit`.
export async function waitFor(description, condition, { limit = 20000, every = 50 } = {}) {
  const deadline = Date.now() + limit;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${description}`);
    await new Promise((resolve) => setTimeout(resolve, every));
  }
}

// Sends the signal `name` to `pid`, a process of another parent that may end, and be reaped, at any moment.
export function signal(pid, name) {
  try {
    process.kill(pid, name);
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
}

// Whether the process `pid` still runs (a zombie waiting for its parent does not).
export function alive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

// Whether a process started here has ended.
export const ended = (child) => !running.has(child);
