// The tray icon as the program exports it on the session bus for a tray host, and its clicks.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { parseGVariant } from './support/gvariant.mjs';
import { startLauncher, waitFor } from './support/launcher.mjs';
import { run } from './support/processes.mjs';
import { busNameOf, menuPath } from './support/session_bus.mjs';
import { startStandIn } from './support/stand_in.mjs';

let launcher;
let name;
const item = ['--dest', undefined, '--object-path', '/StatusNotifierItem'];

async function gdbus(...args) {
  const env = { PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: launcher.busAddress };
  const { code, stdout, stderr } = await run('gdbus', ['call', '--session', ...args], { env });
  if (code !== 0) throw new Error(`gdbus failed: ${stderr}`);
  return parseGVariant(stdout.trim());
}
const property = async (key) =>
  (await gdbus(...item, '--method', 'org.freedesktop.DBus.Properties.Get', 'org.kde.StatusNotifierItem', key))[0];
const click = (method) => gdbus(...item, '--method', `org.kde.StatusNotifierItem.${method}`, '0', '0');

before(async () => {
  launcher = await startLauncher();
  await waitFor('the program on the session bus', async () => (name = await busNameOf(launcher.busAddress, launcher.pid)));
  item[1] = name;
});
after(async () => {
  await launcher?.close();
});

test('the icon names the program, is active and points the host at the exported menu', async () => {
  assert.equal(await property('Id'), 'net.korvash.launcher');
  assert.equal(await property('Title'), 'Korvash Launcher');
  assert.equal(await property('Status'), 'Active');
  assert.equal(await property('ItemIsMenu'), false);
  assert.equal(await property('Menu'), await menuPath(launcher.busAddress, name));
});

test('a left click on the icon brings the hidden window back; a right click leaves it hidden', async () => {
  await launcher.invoke('framework:window|hide');
  await click('ContextMenu');
  assert.deepEqual(await launcher.invoke('framework:window|is_visible'), { ok: true, value: false });
  await click('Activate');
  await waitFor('the window to show', async () => (await launcher.invoke('framework:window|is_visible')).value);
});

test('the icon registers with a tray host that appears after it', async () => {
  const watcher = await startStandIn('KORVASH_TRAY_WATCHER', launcher.busAddress);
  await waitFor('the icon to register', () => watcher.records().length > 0);
  assert.deepEqual(watcher.records(), [{ service: name, sender: name }]);
});
