// The stand-in desktop notification server on a launcher's session bus: the notifications it was asked
// to show, and the player's clicks on them.
import { toolPath } from './launcher.mjs';
import { ended, run, start, waitFor } from './processes.mjs';

// Started once the bus exists and before the first notification, so the name is the server's when the
// program asks for it. It ends with the other processes of the launcher's test.
export async function startNotificationServer(busAddress) {
  const env = { PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: busAddress };
  const server = start(toolPath('KORVASH_NOTIFICATION_SERVER'), [], { env });
  await waitFor('the notification server to own its name', () => server.stdoutText.includes('\n') || ended(server));
  if (!server.stdoutText.startsWith('ready\n')) throw new Error(`The notification server failed: ${server.stderrText}`);

  const object = ['--dest', 'org.freedesktop.Notifications', '--object-path', '/org/freedesktop/Notifications'];
  const control = async (method, ...args) => {
    const call = ['call', '--session', ...object, '--method', `net.korvash.test.NotificationServer.${method}`];
    const { code, stderr } = await run('gdbus', [...call, '--', ...args], { env });
    if (code !== 0) throw new Error(`${method} on the notification server failed: ${stderr}`);
  };
  return {
    // Every notification shown so far: { id, app_name, summary, body, actions }, in the order of arrival.
    notifications: () =>
      server.stdoutText
        .split('\n')
        .slice(1)
        .filter(Boolean)
        .map((line) => JSON.parse(line))
        .filter((record) => 'summary' in record),
    click: (id) => control('Click', String(id)),
    // What the server claims to support from now on.
    setCapabilities: (names) => control('SetCapabilities', `@as [${names.map((name) => `'${name}'`).join(', ')}]`),
  };
}
