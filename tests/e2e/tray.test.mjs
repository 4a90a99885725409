// The tray menu as the program exports it on the session bus, and what its items do.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { alive, startLauncher, waitFor } from './support/launcher.mjs';
import { busNameOf, clickMenuItem, menuLayout, menuPath } from './support/session_bus.mjs';

let launcher;
let menu;
before(async () => {
  launcher = await startLauncher();
  let name;
  let path;
  await waitFor('the program on the session bus', async () => (name = await busNameOf(launcher.busAddress, launcher.pid)));
  await waitFor('the exported menu', async () => (path = await menuPath(launcher.busAddress, name)));
  menu = {
    layout: () => menuLayout(launcher.busAddress, name, path),
    click: async (label) => {
      const item = (await menu.layout()).find((candidate) => candidate.label === label);
      await clickMenuItem(launcher.busAddress, name, path, item.id);
    },
  };
});
after(async () => {
  await launcher?.close();
});

const item = (label, { enabled = true, checked, children = [] } = {}) => ({
  kind: children.length > 0 ? 'submenu' : 'item',
  label,
  enabled,
  checked,
  children,
});
const separator = { kind: 'separator', label: undefined, enabled: true, checked: undefined, children: [] };

test('the tray menu holds Open, the Play submenu, Notifications and Quit', async () => {
  const layout = await menu.layout();
  const withoutIds = (items) => items.map(({ id, children, ...rest }) => ({ ...rest, children: withoutIds(children) }));
  assert.deepEqual(withoutIds(layout), [
    item('Open'),
    item('Play', {
      children: [
        item('Community Edition', { enabled: false }),
        item('Beta Test Client', { enabled: false }),
        item('Legacy Client', { enabled: false }),
      ],
    }),
    separator,
    item('Notifications', { checked: true }),
    separator,
    item('Quit'),
  ]);
});

test('Open brings the hidden window back', async () => {
  assert.deepEqual(await launcher.invoke('framework:window|hide'), { ok: true, value: null });
  assert.deepEqual(await launcher.invoke('framework:window|is_visible'), { ok: true, value: false });
  await menu.click('Open');
  await waitFor('the window to show', async () => (await launcher.invoke('framework:window|is_visible')).value);
});

test('Quit ends the program', async () => {
  await menu.click('Quit');
  await waitFor('the program to end', () => !alive(launcher.pid));
});
