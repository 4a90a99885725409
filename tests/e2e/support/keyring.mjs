// A real Secret Service for the program: gnome-keyring-daemon on the program's own session bus, its
// login keyring in the test's data folder, created on the first start and unlocked on the next with
// the same password. It ends with the other processes of the launcher's test.
import { run, start, waitFor } from './processes.mjs';
import { nameHasOwner } from './session_bus.mjs';

export async function startKeyring(env) {
  const daemon = start('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    env,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  daemon.stdin.end('keyring password of the test');
  await waitFor('the Secret Service', () => nameHasOwner(env.DBUS_SESSION_BUS_ADDRESS, 'org.freedesktop.secrets'));
}

// The secret the program keeps under `key`, as another program of the desktop reads it from the
// Secret Service; null when there is none.
export async function storedSecret(env, key) {
  const { code, stdout, stderr } = await run('secret-tool', ['lookup', 'key', key], {
    env: { PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: env.DBUS_SESSION_BUS_ADDRESS },
  });
  if (code !== 0 && stderr) throw new Error(`secret-tool lookup key ${key} failed: ${stderr}`);
  return code === 0 ? stdout : null;
}
