// The port a process listens on, read from /proc: for a program told to take any free port (port 0),
// which does not say which one it took.
import { readdir, readFile, readlink } from 'node:fs/promises';

const LISTEN = '0A';
const LOOPBACK = '0100007F';

// The TCP port that process `pid` listens on at 127.0.0.1, or undefined while it listens on none.
export async function listeningPort(pid) {
  const sockets = new Set();
  for (const fd of await readdir(`/proc/${pid}/fd`).catch(() => [])) {
    const inode = (await readlink(`/proc/${pid}/fd/${fd}`).catch(() => '')).match(/^socket:\[(\d+)\]$/)?.[1];
    if (inode) sockets.add(inode);
  }
  const table = await readFile(`/proc/${pid}/net/tcp`, 'utf8').catch(() => '');
  for (const line of table.split('\n').slice(1)) {
    const [, local = '', , state, , , , , , inode] = line.trim().split(/\s+/);
    const [address, port] = local.split(':');
    if (state === LISTEN && address === LOOPBACK && sockets.has(inode)) return parseInt(port, 16);
  }
  return undefined;
}
