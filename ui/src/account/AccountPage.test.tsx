import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QueryClientProvider } from '@tanstack/react-query';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { useAuthStore } from '../community/authStore';
import { goldKey } from '../community/goldAmount';
import { remoteReads } from '../frame/remoteReads';
import { fetchItems, itemsKey, type RuneItem, type VaultItem } from './runeItems';
import { DialogLayer } from '../dialogs/DialogHost';
import { closeDialog } from '../dialogs/dialogStore';
import { SignedInOnly } from '../frame/SignedInOnly';
import { installFakeBridge, removeFakeBridge, testSettings } from '../test/fakeBridge';
import { makeToken } from '../test/fakeServices';
import { AccountPage } from './AccountPage';

const player = { email: 'ragna@x.test', username: 'Ragna', accountId: '7' };
const TOKEN = makeToken({ ...player, exp: Date.now() / 1000 + 86400 });
const PNG = btoa('\x89PNG picture');

interface Sent {
  method: string;
  path: string;
  authorization?: string;
  body: unknown;
}

type Answer = { status: number; body?: unknown } | Promise<{ status: number; body?: unknown }>;

// The community service's items and gold for one player, kept as the real one keeps them. `override`
// answers a request in place of the service when it returns an answer.
function itemService(start: { gold?: number; active?: RuneItem[]; stored?: RuneItem[] } = {}) {
  const state = { gold: start.gold ?? 500, active: start.active ?? [], stored: start.stored ?? [], nextId: 100 };
  const sent: Sent[] = [];
  const service = { state, sent, override: (_request: Sent): Answer | undefined => undefined };

  function answer(request: Sent): Answer {
    const { method, path } = request;
    if (path.startsWith('/img/icons/rune-icons/')) return { status: 200, body: PNG };
    if (request.authorization !== `Bearer ${TOKEN}`) return { status: 401 };
    if (path === '/api/items/gold') return { status: 200, body: state.gold };
    if (path === '/api/items/active') return { status: 200, body: state.active };
    if (path === '/api/items/stored') return { status: 200, body: state.stored };
    if (method === 'POST' && path === '/api/items/generate') {
      const { isRandom, ...parts } = request.body as RuneItem & { isRandom: boolean };
      const item = { ...(isRandom ? { type: 2, color: 3, passive: 7, active: 5 } : parts), id: state.nextId++ };
      state.gold -= isRandom ? 50 : 100;
      state.stored.push(item);
      return { status: 200, body: item };
    }
    const action = path.match(/^\/api\/items\/(activate|salvage|delete-active)\/(\d+)$/);
    if (method === 'POST' && action) {
      const id = Number(action[2]);
      const from = action[1] === 'delete-active' ? state.active : state.stored;
      const index = from.findIndex((item) => item.id === id);
      if (index < 0) return { status: 404 };
      const [item] = from.splice(index, 1);
      if (action[1] === 'activate') state.active.push(item!);
      if (action[1] === 'salvage') state.gold += 40;
      return { status: 200, body: '' };
    }
    return { status: 404 };
  }

  installFakeBridge(async (command, args = {}) => {
    // The secret store's calls of a sign-out answer nothing.
    if (command !== 'framework:http|fetch') return null;
    const headers = (args.headers ?? {}) as Record<string, string>;
    const request: Sent = {
      method: String(args.method),
      path: String(args.url).slice(testSettings.communityUrl.length),
      authorization: headers.Authorization,
      body: typeof args.body === 'string' ? JSON.parse(args.body) : undefined,
    };
    sent.push(request);
    const reply = await (service.override(request) ?? answer(request));
    const body = reply.body ?? '';
    return { status: reply.status, headers: {}, body: typeof body === 'string' ? body : JSON.stringify(body) };
  });
  const count = (method: string, path: string) => sent.filter((r) => r.method === method && r.path === path).length;
  return Object.assign(service, { count });
}

// The player's items and gold as the cache holds them.
const vault = () => ({
  activeItems: remoteReads.getQueryData<VaultItem[]>(itemsKey(player.accountId, 'active')) ?? [],
  storedItems: remoteReads.getQueryData<VaultItem[]>(itemsKey(player.accountId, 'stored')) ?? [],
});
const goldRead = () => remoteReads.getQueryData<number>(goldKey(player.accountId)) ?? null;

function showAccountPage() {
  useAuthStore.setState({ authToken: TOKEN, refreshToken: 'refresh', user: player });
  remoteReads.setQueryData(goldKey(player.accountId), 500);
  const router = createMemoryRouter(
    [
      { path: '/', element: <p>start page</p> },
      { path: '/account', element: <SignedInOnly><AccountPage /></SignedInOnly> },
    ],
    { initialEntries: ['/account'] },
  );
  render(
    <QueryClientProvider client={remoteReads}>
      <DialogLayer>
        <RouterProvider router={router} />
      </DialogLayer>
    </QueryClientProvider>,
  );
  return router;
}

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));
const click = async (element: Element) => {
  fireEvent.click(element);
  await settle();
};
// Found by their texts through plain selectors: role queries over a page full of pictures are slow.
const textOfButton = (element: Element) =>
  element.getAttribute('aria-label') ?? (element.querySelector('.button__base') ?? element).textContent?.trim() ?? '';
function only<T extends Element>(found: T[], what: string): T {
  if (found.length !== 1) throw new Error(`${found.length} elements for ${what}`);
  return found[0]!;
}
const matches = (text: string, name: string | RegExp) => (typeof name === 'string' ? text === name : name.test(text));
const findButtons = (name: string | RegExp, root: ParentNode = document) =>
  [...root.querySelectorAll('button')].filter((element) => matches(textOfButton(element), name));
const button = (name: string | RegExp, root: ParentNode = document) =>
  only(findButtons(name, root), `the button ${name}`);
const row = (name: string) =>
  only(
    [...document.querySelectorAll('.rune-row')].filter(
      (element) => element.querySelector('.rune-row__name')?.textContent === name,
    ),
    name,
  );
const tab = (name: string | RegExp) =>
  only(
    [...document.querySelectorAll('[role="tab"]')].filter((element) => matches(element.textContent ?? '', name)),
    `the tab ${name}`,
  );
const dialog = () => only([...document.querySelectorAll<HTMLElement>('[role="dialog"]')], 'the dialog');
const section = (title: RegExp) =>
  only(
    [...document.querySelectorAll('.vault-section')].filter((element) =>
      title.test(element.querySelector('h3')?.textContent ?? ''),
    ),
    `${title}`,
  );
const lead = () => document.querySelector('.rune-builder__lead')?.textContent;
const heading = (root: ParentNode) => root.querySelector('h1, h2, h3')?.textContent;

const item = (id: number, code: string): RuneItem => {
  const [type, color, passive, active] = [...code].map(Number) as [number, number, number, number];
  return { id, type, color, passive, active };
};

beforeEach(() => {
  vi.useFakeTimers();
  remoteReads.clear();
});
afterEach(() => {
  act(() => closeDialog());
  act(() => useAuthStore.setState({ authToken: null, refreshToken: null, user: null }));
  vi.useRealTimers();
  removeFakeBridge();
});

describe('rune builder', () => {
  it('builds an item from four parts, charges the gold and marks the vault tab until it is opened', async () => {
    const service = itemService({ gold: 500 });
    showAccountPage();
    await settle();
    expect(heading(document)).toBe('My Account');
    expect(button((500).toLocaleString()).textContent).toBe((500).toLocaleString());

    await click(button('CREATE NEW ITEM'));
    expect(document.querySelector('.rune-builder__points')?.textContent).toBe('✦ Points left: 15 / 15');
    expect(button('NEXT').hasAttribute('disabled')).toBe(true);
    for (const name of ['Jewel', 'Red', 'Armadillo', 'Lungs']) await click(row(name));
    expect(document.querySelector('.rune-builder__points')?.textContent).toBe('✦ Points left: 5 / 15');

    await click(button('NEXT'));
    expect(lead()).toBe('Are you sure you want to create this rune?');
    expect(document.querySelector('.item-picture')?.getAttribute('data-code')).toBe('3141');
    // Back to the builder keeps the choices.
    await click(button('PREVIOUS'));
    expect(row('Jewel').getAttribute('aria-pressed')).toBe('true');
    await click(button('NEXT'));
    await click(button('CREATE'));

    const generate = service.sent.find((r) => r.path === '/api/items/generate')!;
    expect(generate.body).toStrictEqual({ type: 3, color: 1, passive: 4, active: 1, isRandom: false });
    expect(generate.authorization).toBe(`Bearer ${TOKEN}`);
    expect(lead()).toBe(
      'Your rune has been successfully created! You can access it in your rune vault now and equip it.',
    );
    expect(service.count('GET', '/api/items/gold')).toBe(1);
    expect(button((400).toLocaleString())).toBeTruthy();

    const vaultTab = tab(/Rune Vault/);
    expect(vaultTab.querySelector('.account__dot')).toBeTruthy();
    await click(vaultTab);
    expect(vaultTab.querySelector('.account__dot')).toBeNull();
    expect(button("Red Jewel of Armadillo's Lungs")).toBeTruthy();

    // Back on the builder, it starts again at the introduction.
    await click(tab('Rune Builder'));
    expect(button('CREATE NEW ITEM')).toBeTruthy();
  });

  it('randomizes an item for fixed parts; a refused request stays on the introduction without a message', async () => {
    const service = itemService();
    let release!: () => void;
    service.override = (request) => {
      if (request.path !== '/api/items/generate') return undefined;
      service.override = () => undefined;
      return new Promise((resolve) => (release = () => resolve({ status: 400, body: { code: 'NOT_ENOUGH_GOLD' } })));
    };
    showAccountPage();
    await settle();

    await click(button(/RANDOMIZE AN ITEM/));
    expect(button(/RANDOMIZE AN ITEM/).hasAttribute('disabled')).toBe(true);
    expect(button(/RANDOMIZE AN ITEM/).querySelector('.spinner')).toBeTruthy();
    release();
    await settle();
    expect(button(/RANDOMIZE AN ITEM/).hasAttribute('disabled')).toBe(false);
    expect(lead()).toBe('Here you can create powerful items to be used on the battlefield');

    await click(button(/RANDOMIZE AN ITEM/));
    const bodies = service.sent.filter((r) => r.path === '/api/items/generate').map((r) => r.body);
    expect(bodies).toStrictEqual([
      { type: 1, color: 1, passive: 1, active: 1, isRandom: true },
      { type: 1, color: 1, passive: 1, active: 1, isRandom: true },
    ]);
    expect(document.querySelector('.item-picture')?.getAttribute('data-code')).toBe('2375');
    await click(button('CREATE A NEW RUNE'));
    expect(button('CREATE NEW ITEM')).toBeTruthy();
  });
});

describe('rune vault', () => {
  it('draws a slot per item and fills up to five slots in each section', async () => {
    itemService({
      active: [1, 2, 3, 4, 5, 6, 7].map((id) => item(id, '1111')),
      stored: [item(8, '4471'), item(9, '1310')],
    });
    showAccountPage();
    await click(tab('Rune Vault'));

    const active = section(/Active Items/);
    expect(heading(active)).toBe('Active Items (7 / 5)');
    expect(active.querySelectorAll('button.vault-slot')).toHaveLength(7);
    expect(active.querySelectorAll('.vault-slot--empty')).toHaveLength(0);
    const stored = section(/Item Storage/);
    expect(heading(stored)).toBe('Item Storage (2)');
    expect(stored.querySelectorAll('button.vault-slot')).toHaveLength(2);
    expect(stored.querySelectorAll('.vault-slot--empty')).toHaveLength(3);
  });

  it('shows the name, descriptions and salvage value of a stored item when the pointer rests on it', async () => {
    itemService({ stored: [item(8, '4471')] });
    showAccountPage();
    await click(tab('Rune Vault'));
    fireEvent.pointerMove(button("White Rune of Rabbit's Lungs"));
    await settle(250);
    expect(document.querySelector('.tooltip')?.textContent).toContain(
      "White Rune of Rabbit's Lungs\nIncreases stamina regen by 15%\nIncreases stamina by 15%\n" +
        'Replenishes 15% of your stamina on use\nSalvage: 40g',
    );
  });

  it.each([
    {
      action: 'Activate',
      list: 'stored',
      title: 'Activate Item',
      text: "Are you sure you want to activate Blue Ring of Dolphin's? Once activated, it will expire in 30 days.",
      path: '/api/items/activate/9',
      after: { active: [1, 9], stored: [8], gold: 500, goldReads: 0 },
    },
    {
      action: 'Salvage (40g)',
      list: 'stored',
      title: 'Salvage Item',
      text: "Are you sure you want to salvage Blue Ring of Dolphin's for 40g? This cannot be undone.",
      confirm: 'Salvage',
      path: '/api/items/salvage/9',
      after: { active: [1], stored: [8], gold: 540, goldReads: 1 },
    },
    {
      action: 'Delete',
      list: 'active',
      title: 'Delete Item',
      text: "Are you sure you want to delete Red Ring of Dolphin's Lungs? This cannot be undone.",
      path: '/api/items/delete-active/1',
      after: { active: [], stored: [8, 9], gold: 500, goldReads: 0 },
    },
  ])('$action asks first, then sends the request and reloads', async (expected) => {
    const { action, list, title, text, confirm, path, after } = expected;
    const service = itemService({ gold: 500, active: [item(1, '1111')], stored: [item(8, '4471'), item(9, '1310')] });
    showAccountPage();
    await click(tab('Rune Vault'));
    const slot = list === 'active' ? button("Red Ring of Dolphin's Lungs") : button("Blue Ring of Dolphin's");
    const area = section(list === 'active' ? /Active Items/ : /Item Storage/);

    // A second click on the selected slot clears the selection.
    await click(slot);
    await click(slot);
    expect(findButtons(action, area)).toHaveLength(0);
    await click(slot);

    // Cancelled: nothing is sent.
    await click(button(action, area));
    expect(heading(dialog())).toBe(title);
    expect(dialog().querySelector('.dialog-layout__contents')?.textContent).toBe(text);
    await click(button('Cancel', dialog()));
    expect(service.count('POST', path)).toBe(0);

    await click(button(action, area));
    await click(button(confirm ?? action, dialog()));
    expect(service.sent.find((r) => r.path === path)?.authorization).toBe(`Bearer ${TOKEN}`);
    expect(area.querySelector('.vault-actions')).toBeNull();
    const ids = (items: { id: number }[]) => items.map((shown) => shown.id);
    const { activeItems, storedItems } = vault();
    expect({ active: ids(activeItems), stored: ids(storedItems) }).toStrictEqual({
      active: after.active,
      stored: after.stored,
    });
    expect(service.count('GET', '/api/items/gold')).toBe(after.goldReads);
    expect(goldRead()).toBe(after.gold);
  });

  it('disables the actions while one runs; a failed one changes nothing and shows nothing', async () => {
    const service = itemService({ stored: [item(8, '4471')] });
    let release!: () => void;
    service.override = (request) =>
      request.path.startsWith('/api/items/salvage/')
        ? new Promise((resolve) => (release = () => resolve({ status: 500, body: 'down' })))
        : undefined;
    showAccountPage();
    await click(tab('Rune Vault'));
    await click(button("White Rune of Rabbit's Lungs"));
    const area = section(/Item Storage/);
    await click(button('Salvage (40g)', area));
    await click(button('Salvage', dialog()));

    expect(button('Salvage (40g)', area).hasAttribute('disabled')).toBe(true);
    expect(button('Activate', area).hasAttribute('disabled')).toBe(true);
    release();
    await settle();
    expect(button('Salvage (40g)', area).hasAttribute('disabled')).toBe(false);
    expect(area.querySelector('.vault-actions__name')?.textContent).toBe("White Rune of Rabbit's Lungs");
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    expect(service.count('GET', '/api/items/gold')).toBe(0);
  });

  it('keeps the lists on screen when they cannot be read again', async () => {
    const service = itemService({ stored: [item(8, '4471')] });
    showAccountPage();
    await click(tab('Rune Vault'));
    service.override = (request) => (request.path === '/api/items/stored' ? { status: 503 } : undefined);
    await click(tab('Rune Builder'));
    await click(tab('Rune Vault'));
    expect(service.count('GET', '/api/items/stored')).toBe(2);
    expect(button("White Rune of Rabbit's Lungs")).toBeTruthy();
  });
  it('names a selected item that has left its list since "this item"', async () => {
    const service = itemService({ active: [item(1, '1111')], stored: [item(8, '4471')] });
    showAccountPage();
    await click(tab('Rune Vault'));
    await click(button("Red Ring of Dolphin's Lungs"));
    // The active item runs out while a salvage makes the vault read both lists again.
    service.state.active = [];
    await click(button("White Rune of Rabbit's Lungs"));
    await click(button('Salvage (40g)'));
    await click(button('Salvage', dialog()));
    const active = section(/Active Items/);
    expect(active.querySelector('.vault-actions__name')?.textContent).toBe('this item');
    await click(button('Delete', active));
    expect(dialog().querySelector('.dialog-layout__contents')?.textContent).toBe(
      'Are you sure you want to delete this item? This cannot be undone.',
    );
  });
});

describe('signing out', () => {
  it('on the account page goes to the start page and empties the vault', async () => {
    itemService({ active: [item(1, '1111')], stored: [item(8, '4471')] });
    const router = showAccountPage();
    await click(tab('Rune Vault'));
    expect(vault().storedItems).toHaveLength(1);

    act(() => useAuthStore.getState().logout());
    await settle();
    expect(router.state.location.pathname).toBe('/');
    expect(document.body.textContent).toContain('start page');
    expect(vault()).toMatchObject({ activeItems: [], storedItems: [] });
  });

  it('drops an item list that arrives after the player signed out', async () => {
    const service = itemService({ stored: [item(8, '4471')] });
    let release!: () => void;
    service.override = (request) =>
      request.path === '/api/items/stored'
        ? new Promise((resolve) => (release = () => resolve({ status: 200, body: [item(8, '4471')] })))
        : undefined;
    useAuthStore.setState({ authToken: TOKEN, user: player });
    const reading = fetchItems(remoteReads, 'stored');
    await settle();
    act(() => useAuthStore.getState().logout());
    release();
    await reading;
    expect(vault().storedItems).toStrictEqual([]);
  });
});
