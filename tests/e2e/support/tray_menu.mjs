// The tray menu of a started launcher as the program exports it on the session bus.
import { waitFor } from './processes.mjs';
import { busNameOf, clickMenuItem, menuLayout, menuPath } from './session_bus.mjs';

export async function trayMenuOf(launcher) {
  let name;
  let path;
  await waitFor('the program on the session bus', async () => (name = await busNameOf(launcher.busAddress, launcher.pid)));
  await waitFor('the exported menu', async () => (path = await menuPath(launcher.busAddress, name)));
  const menu = {
    layout: () => menuLayout(launcher.busAddress, name, path),
    // The item titled `label`, in the menu or one of its submenus.
    find: async (label) => {
      const all = (items) => items.flatMap((candidate) => [candidate, ...all(candidate.children)]);
      return all(await menu.layout()).find((candidate) => candidate.label === label);
    },
    click: async (label) => clickMenuItem(launcher.busAddress, name, path, (await menu.find(label)).id),
  };
  return menu;
}
