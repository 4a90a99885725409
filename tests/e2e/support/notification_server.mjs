// The stand-in desktop notification server on a launcher's session bus: the notifications it was asked
// to show, and the player's clicks on them.
import { run } from './processes.mjs';
import { startStandIn } from './stand_in.mjs';

// Started once the bus exists and before the first notification, so the name is the server's when the
// program asks for it.
export async function startNotificationServer(busAddress) {
  const { env, records } = await startStandIn('KORVASH_NOTIFICATION_SERVER', busAddress);
  const object = ['--dest', 'org.freedesktop.Notifications', '--object-path', '/org/freedesktop/Notifications'];
  const control = async (method, ...args) => {
    const call = ['call', '--session', ...object, '--method', `net.korvash.test.NotificationServer.${method}`];
    const { code, stderr } = await run('gdbus', [...call, '--', ...args], { env });
    if (code !== 0) throw new Error(`${method} on the notification server failed: ${stderr}`);
  };
  return {
    // Every notification shown so far: { id, app_name, summary, body, actions }, in the order of arrival.
    notifications: () => records().filter((record) => 'summary' in record),
    click: (id) => control('Click', String(id)),
    // What the server claims to support from now on.
    setCapabilities: (names) => control('SetCapabilities', `@as [${names.map((name) => `'${name}'`).join(', ')}]`),
  };
}
