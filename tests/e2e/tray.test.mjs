// The tray menu as the program exports it on the session bus, and what its items do.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { alive, startLauncher, waitFor } from './support/launcher.mjs';
import { trayMenuOf } from './support/tray_menu.mjs';

let launcher;
let menu;
before(async () => {
  launcher = await startLauncher();
  menu = await trayMenuOf(launcher);
  await launcher.record('notifications-toggled', 'tray-play');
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

test('Notifications, clicked twice, emits its new state each time and its check mark follows', async () => {
  await menu.click('Notifications');
  await waitFor('the first event', async () => (await launcher.recorded('notifications-toggled')).length > 0);
  assert.equal((await menu.find('Notifications')).checked, false);
  await menu.click('Notifications');
  await waitFor('the second event', async () => (await launcher.recorded('notifications-toggled')).length > 1);
  assert.deepEqual(await launcher.recorded('notifications-toggled'), [false, true]);
  assert.equal((await menu.find('Notifications')).checked, true);
});

test('set_tray_notifications_label moves the check mark without an event; the next click starts from it', async () => {
  const before = (await launcher.recorded('notifications-toggled')).length;
  const events = async () => (await launcher.recorded('notifications-toggled')).slice(before);
  assert.deepEqual(await launcher.invoke('set_tray_notifications_label', { enabled: false }), { ok: true, value: null });
  assert.equal((await menu.find('Notifications')).checked, false);
  // An event of the label's would come before the click's.
  await menu.click('Notifications');
  await waitFor('the event of the click', async () => (await events()).length > 0);
  assert.deepEqual(await events(), [true]);
  assert.equal((await menu.find('Notifications')).checked, true);
});

test('a Play item enabled by set_tray_play_enabled emits tray-play with its profile id, a disabled one nothing', async () => {
  assert.deepEqual(await launcher.invoke('set_tray_play_enabled', { profile: 'nightly', enabled: true }), {
    ok: true,
    value: null,
  });
  assert.equal((await menu.find('Beta Test Client')).enabled, true);
  assert.equal((await menu.find('Community Edition')).enabled, false);
  // An event of the disabled item's would come before the enabled one's.
  await menu.click('Community Edition');
  await menu.click('Beta Test Client');
  await waitFor('the tray-play event', async () => (await launcher.recorded('tray-play')).length > 0);
  assert.deepEqual(await launcher.recorded('tray-play'), ['beta']);
});

test('Quit ends the program', async () => {
  await menu.click('Quit');
  await waitFor('the program to end', () => !alive(launcher.pid));
});
