import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter } from 'react-router';
import type { CatalogueMod, CatalogueTag } from './modQueries';
import { removeFakeBridge } from '../../test/fakeBridge';
import { installFakeServices, type SentRequest } from '../../test/fakeServices';
import { installedMod, modFile } from '../../test/fakeModCore';
import { useInstalledMods, type InstalledMod } from '../installedModsStore';
import { BROWSE_PREFS_DEFAULTS, useBrowsePrefs } from './browsePrefsStore';
import { ModsTab } from './ModsTab';

const maps: CatalogueTag = { id: 1, name: 'Maps', color: '#4caf50', slug: 'maps' };
const audio: CatalogueTag = { id: 5, name: 'Audio', color: '#ffffff', slug: 'audio' };

const mod = (id: number): CatalogueMod => ({
  id,
  name: `Mod ${id}`,
  author: 'Maker',
  primaryImageUrl: null,
  isPinned: false,
  totalDownloads: 1200,
  latestVersion: '1.0',
  tags: id === 1 ? [maps, audio] : [maps],
});

// A catalogue of 100 mods, answered as the service pages it.
function catalogue(request: SentRequest) {
  const query = new URL(request.url).searchParams;
  const size = Number(query.get('pageSize'));
  const all = Array.from({ length: 100 }, (_, i) => mod(i + 1)).filter((item) => item.name.includes(query.get('search') ?? ''));
  return { body: { items: all.slice(0, size), totalCount: all.length } };
}

// The page's content area has no size in the test's document; give it a tall window's.
beforeEach(() => {
  const size = (name: 'clientWidth' | 'clientHeight', length: number) => {
    const measure = Object.getOwnPropertyDescriptor(HTMLElement.prototype, name)!.get!;
    vi.spyOn(HTMLElement.prototype, name, 'get').mockImplementation(function (this: HTMLElement) {
      return this.id === 'content' ? length : measure.call(this);
    });
  };
  size('clientWidth', 900);
  size('clientHeight', 3000);
});

afterEach(() => {
  removeFakeBridge();
  localStorage.clear();
  useBrowsePrefs.setState(BROWSE_PREFS_DEFAULTS);
  useInstalledMods.setState({ channels: {} });
});

function showTab(routes = {}, mods: InstalledMod[] = []) {
  const services = installFakeServices(routes);
  useInstalledMods.getState().adoptManifest('latest', { version: 1, mods, ignoredFiles: [] });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter>
        <div id="content" style={{ overflowY: 'auto' }}>
          <ModsTab channel="stable" />
        </div>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  const asked = () =>
    services.requests.filter((request) => request.path.startsWith('/api/mods')).map((request) => new URL(request.url).searchParams);
  return { asked };
}

const catalogueRoute = (handler: (request: SentRequest) => { status?: number; body: unknown }) =>
  new Proxy({}, { get: (_, key) => (typeof key === 'string' && key.startsWith('GET /api/mods?') ? handler : undefined) });

// Clicks through the real menus and chips take a few seconds on a busy machine.
describe('catalogue browser', { timeout: 30_000 }, () => {
  it('loads more by asking for one larger first page, and starts again at 24 when the search changes', async () => {
    const user = userEvent.setup();
    const { asked } = showTab(catalogueRoute(catalogue));
    await screen.findAllByText(/^Mod \d+$/);
    await user.click(screen.getByRole('button', { name: 'Load More...' }));
    await waitFor(() => expect(asked().at(-1)?.get('pageSize')).toBe('48'));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Load More...' })).toHaveProperty('disabled', false));
    await user.click(screen.getByRole('button', { name: 'Load More...' }));
    await waitFor(() => expect(asked().at(-1)?.get('pageSize')).toBe('72'));
    expect(asked().at(-1)?.get('page')).toBe('1');

    await user.type(screen.getByPlaceholderText('Search mods...'), '7');
    await waitFor(() => expect(asked().at(-1)?.get('search')).toBe('7'));
    expect(asked().at(-1)?.get('pageSize')).toBe('24');
  });

  it('flips the direction of the active order and keeps it for another order', async () => {
    const user = userEvent.setup();
    const { asked } = showTab(catalogueRoute(catalogue));
    await screen.findAllByText(/^Mod \d+$/);
    await user.click(screen.getByRole('button', { name: /Most Downloaded ↓/ }));
    await user.click(await screen.findByRole('menuitem', { name: /Most Downloaded/ }));
    await waitFor(() => expect(asked().at(-1)?.get('sortDesc')).toBe('false'));
    await user.click(screen.getByRole('button', { name: /Most Downloaded ↑/ }));
    await user.click(await screen.findByRole('menuitem', { name: 'Name' }));
    await waitFor(() => expect(asked().at(-1)?.get('sortBy')).toBe('name'));
    expect(asked().at(-1)?.get('sortDesc')).toBe('false');
    expect(screen.getByRole('button', { name: /Name ↑/ })).toBeTruthy();
  });

  it('offers every tag met as a chip that filters, with the colour rule for white', async () => {
    const user = userEvent.setup();
    const { asked } = showTab(catalogueRoute(catalogue));
    await screen.findAllByText(/^Mod \d+$/);
    const chips = within(await screen.findByRole('group', { name: 'Tags' }));
    expect(chips.getAllByRole('button').map((chip) => chip.textContent)).toEqual(['All', 'Maps', 'Audio']);
    await user.click(chips.getByRole('button', { name: 'Audio' }));
    await user.click(chips.getByRole('button', { name: 'Maps' }));
    await waitFor(() => expect(asked().at(-1)?.getAll('tagIds')).toEqual(['5', '1']));
    const white = chips.getByRole('button', { name: 'Audio' });
    expect(white.style.color).toBe('rgba(255, 255, 255, 0.8)');
    expect(white.style.borderColor).toBe('rgba(255, 255, 255, 0.4)');
    // Back to every mod: the first answer, still fresh, is shown without asking again.
    const count = asked().length;
    await user.click(chips.getByRole('button', { name: 'All' }));
    expect(chips.getByRole('button', { name: 'All' }).getAttribute('aria-pressed')).toBe('true');
    expect(useBrowsePrefs.getState().selectedTagIds).toEqual([]);
    expect(asked()).toHaveLength(count);
    expect(useBrowsePrefs.getState().cachedTags).toEqual([maps, audio]);
  });

  it('says when the catalogue failed or found nothing', async () => {
    showTab(catalogueRoute(() => ({ status: 500, body: '' })));
    expect(await screen.findByText('Failed to load mods.')).toBeTruthy();
    expect(screen.getByPlaceholderText('Search mods...')).toHaveProperty('disabled', false);
    cleanupAndShowEmpty();
    expect(await screen.findByText('No mods found.')).toBeTruthy();
  });
});

describe('an installed mod of several files in the list', () => {
  it('offers switches for its files only when it is load-ordered', async () => {
    const user = userEvent.setup();
    showTab(catalogueRoute(catalogue), [
      installedMod('arena', { apiModId: 10, isMap: true, loadOrder: 0, files: [modFile('arena.k7z'), modFile('arena.xml')] }),
      installedMod('editor', { apiModId: 11, loadOrder: 0, enabled: false, files: [modFile('editor.xml'), modFile('editor.txt')] }),
      installedMod('hd', { apiModId: 12, files: [modFile('hd.k7z'), modFile('hd.xml')] }),
    ]);
    await screen.findAllByText(/^Mod \d+$/);
    for (let open = 0; open < 3; open++) await user.click(screen.getAllByRole('button', { name: 'Expand files' })[0]!);
    expect(document.querySelectorAll('.mod-file-row')).toHaveLength(6);
    expect(screen.getAllByRole('switch').map((toggle) => toggle.getAttribute('aria-label'))).toStrictEqual(['hd.k7z enabled', 'hd.xml enabled']);
  });
});

describe("an installed mod's toggle in the list and in the grid", () => {
  // The toggle goes by the files: a partly enabled mod has its remaining files enabled by the click.
  it.each([
    { view: 'list', enabled: [true, true], label: 'Enabled', tooltip: 'Disable all files' },
    { view: 'list', enabled: [true, false], label: 'Partial', tooltip: 'Enable all files' },
    { view: 'list', enabled: [false, false], label: 'Disabled', tooltip: 'Enable all files' },
    { view: 'grid', enabled: [true, true], label: 'Enabled', tooltip: 'Disable mod' },
    { view: 'grid', enabled: [true, false], label: 'Partial', tooltip: 'Enable all files' },
    { view: 'grid', enabled: [false, false], label: 'Disabled', tooltip: 'Enable mod' },
  ] as const)('in the $view reads $label for files $enabled, with the tooltip $tooltip', async ({ view, enabled, label, tooltip }) => {
    useBrowsePrefs.setState({ viewMode: view });
    // The mod's own flag stays set once any file is: the label must not follow it.
    const files = [modFile('hd.k7z', { enabled: enabled[0] }), modFile('hd.xml', { enabled: enabled[1] })];
    showTab(catalogueRoute(catalogue), [installedMod('hd', { apiModId: 12, enabled: enabled[0], files })]);
    await screen.findAllByText(/^Mod \d+$/);
    const toggle = screen.getByRole('button', { name: label });
    await userEvent.hover(toggle.parentElement!);
    expect(await screen.findByRole('tooltip')).toHaveProperty('textContent', tooltip);
  });
});

function cleanupAndShowEmpty() {
  cleanup();
  removeFakeBridge();
  showTab(catalogueRoute(() => ({ body: { items: [], totalCount: 0 } })));
}
