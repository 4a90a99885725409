// The program's tray as the session bus exports it, read with gdbus.
import { parseGVariant } from './gvariant.mjs';
import { run } from './processes.mjs';

async function gdbus(busAddress, args) {
  const env = { PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: busAddress };
  const { code, stdout, stderr } = await run('gdbus', args, { env });
  if (code !== 0) throw new Error(`gdbus ${args.join(' ')} failed: ${stderr}`);
  return stdout.trim();
}

const call = async (busAddress, destination, path, method, ...args) =>
  parseGVariant(
    await gdbus(busAddress, ['call', '--session', '--dest', destination, '--object-path', path, '--method', method, '--', ...args]),
  );

// Whether a connection on the bus owns `name`.
export async function nameHasOwner(busAddress, name) {
  const bus = ['org.freedesktop.DBus', '/org/freedesktop/DBus'];
  const [owned] = await call(busAddress, ...bus, 'org.freedesktop.DBus.NameHasOwner', name);
  return owned;
}

// The unique bus name of the connection that process `pid` holds.
export async function busNameOf(busAddress, pid) {
  const bus = ['org.freedesktop.DBus', '/org/freedesktop/DBus'];
  const [names] = await call(busAddress, ...bus, 'org.freedesktop.DBus.ListNames');
  for (const name of names.filter((candidate) => candidate.startsWith(':'))) {
    const [owner] = await call(busAddress, ...bus, 'org.freedesktop.DBus.GetConnectionUnixProcessID', name).catch(
      () => [],
    );
    if (owner === pid) return name;
  }
  return undefined;
}

// The object path under which `name` exports a menu.
export async function menuPath(busAddress, name) {
  const tree = await gdbus(busAddress, ['introspect', '--session', '--dest', name, '--object-path', '/', '--recurse']);
  let node;
  for (const line of tree.split('\n')) {
    node = line.match(/^\s*node (\/\S*) \{/)?.[1] ?? node;
    if (/^\s*interface com\.canonical\.dbusmenu \{/.test(line)) return node;
  }
  return undefined;
}

// The exported menu as items { id, kind, label, enabled, checked, children }.
export async function menuLayout(busAddress, name, path) {
  const [, root] = await call(busAddress, name, path, 'com.canonical.dbusmenu.GetLayout', '0', '-1', '@as []');
  const item = ([id, properties, children]) => ({
    id,
    kind: properties.type === 'separator' ? 'separator' : properties['children-display'] ? 'submenu' : 'item',
    label: properties.label,
    enabled: properties.enabled ?? true,
    checked: properties['toggle-type'] ? properties['toggle-state'] === 1 : undefined,
    children: children.map(item),
  });
  return item(root).children;
}

// What a click on a menu item sends.
export async function clickMenuItem(busAddress, name, path, id) {
  await call(busAddress, name, path, 'com.canonical.dbusmenu.Event', String(id), 'clicked', '<0>', '0');
}
