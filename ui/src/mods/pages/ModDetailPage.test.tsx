import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { MemoryRouter, Route, Routes } from 'react-router';
import type { CatalogueModDetail } from '../browse/modDetailQuery';
import { forgetPictures } from '../../community/remoteImages';
import { removeFakeBridge } from '../../test/fakeBridge';
import { fakeModCore } from '../../test/fakeModCore';
import { installFakeServices } from '../../test/fakeServices';
import type { InstalledMod } from '../../platform/records';
import { useInstalledMods } from '../installedModsStore';
import { ImportedModPage } from './ImportedModPage';
import { ModDetailPage } from './ModDetailPage';

const detail: CatalogueModDetail = {
  id: 7,
  slug: 'cinder-steppe',
  name: 'Cinder Steppe',
  author: 'Cinderwright',
  description: 'Wide plains.\n<b>Two</b> rivers.',
  totalDownloads: 1234,
  createdAt: '2023-03-09T12:00:00Z',
  updatedAt: '2024-11-20T12:00:00Z',
  tags: [{ id: 1, name: 'Maps', color: '#4caf50', slug: 'maps' }],
  images: [
    { id: 1, imageUrl: '/img/third.svg', displayOrder: 3 },
    { id: 2, imageUrl: '/img/first.svg', displayOrder: 1 },
    { id: 3, imageUrl: '/img/second.svg', displayOrder: 2 },
  ],
  versions: [
    { id: 12, version: '1.1', isLatest: true, gameVersion: '1.0.3', fileSize: 1536, downloadCount: 10, createdAt: '2024-11-20T12:00:00Z', changelog: 'Bridges.', downloadUrl: 'packages/12/a.zip', fileName: 'a.zip' },
    { id: 11, version: '1.0', isLatest: false, fileSize: 3 * 1024 * 1024, downloadCount: 5, createdAt: '2023-03-09T12:00:00Z', downloadUrl: 'packages/11/b.zip', fileName: 'b.zip' },
  ],
};

// The pages go before the bridge they draw with.
afterEach(() => {
  cleanup();
  removeFakeBridge();
  forgetPictures();
  useInstalledMods.setState({ channels: {} });
});

// The catalogue mod installed for the beta edition, at the latest version's text under an older id.
const installed: InstalledMod = {
  id: 'cinder-steppe',
  apiModId: 7,
  name: 'Cinder Steppe',
  author: 'Cinderwright',
  installedVersion: '1.1',
  installedVersionId: 11,
  enabled: true,
  loadOrder: 2,
  files: [
    { filename: 'steppe.k7z', hash: 'a', type: 'k7z', enabled: true, size: 2048, modified: false },
    { filename: 'steppe.xml', hash: 'b', type: 'xml', enabled: false, size: 0, modified: false },
  ],
  isCustom: false,
  isMap: false,
  installedAt: '2024-12-01T10:00:00.000Z',
};

function renderPage(path: string) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/mods/custom/:modId" element={<ImportedModPage />} />
          <Route path="/mods/:modId" element={<ModDetailPage />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

// Every edition has its list already, empty unless the test gave it mods.
function showPage(path: string, routes = {}) {
  const services = installFakeServices(routes);
  for (const profile of ['latest', 'beta', 'legacy']) {
    if (!useInstalledMods.getState().hasModList(profile)) useInstalledMods.getState().adoptManifest(profile, { version: 1, mods: [], ignoredFiles: [] });
  }
  renderPage(path);
  return services;
}

const svg = { body: '<svg xmlns="http://www.w3.org/2000/svg"/>' };

describe('mod detail page', () => {
  it('shows the pictures in display order, read once each as bytes, and the versions with their facts', async () => {
    const { requests } = showPage('/mods/7?channel=nightly', {
      'GET /api/mods/7': { body: detail },
      'GET /img/first.svg': svg,
      'GET /img/second.svg': svg,
      'GET /img/third.svg': svg,
    });
    expect(await screen.findByRole('heading', { name: 'Cinder Steppe' })).toBeTruthy();
    await screen.findAllByAltText('Cinder Steppe screenshot');
    const pictures = requests.filter((request) => request.path.startsWith('/img/'));
    expect(pictures.map((request) => request.path)).toEqual(['/img/first.svg', '/img/second.svg', '/img/third.svg']);
    expect(pictures.every((request) => request.method === 'GET')).toBe(true);
    expect(requests.filter((request) => request.path === '/api/mods/7')).toHaveLength(1);

    // The description is text, not markup.
    expect(screen.getByText(/<b>Two<\/b> rivers\./)).toBeTruthy();
    const versions = screen.getAllByText(/^v1\.[01]$/).map((name) => name.closest('.mod-version') as HTMLElement);
    expect(within(versions[0]!).getByText('Latest')).toBeTruthy();
    expect(within(versions[0]!).getByText('Game: 1.0.3')).toBeTruthy();
    expect(within(versions[0]!).getByText('1.5 KB')).toBeTruthy();
    expect(within(versions[0]!).getByText('Nov 20, 2024')).toBeTruthy();
    expect(within(versions[0]!).getByText('Bridges.')).toBeTruthy();
    expect(within(versions[1]!).queryByText('Latest')).toBeNull();
    expect(within(versions[1]!).getByText('3.0 MB')).toBeTruthy();
    expect(within(versions[1]!).getByText('Mar 9, 2023')).toBeTruthy();
    expect(screen.getByText('Latest Version').nextElementSibling?.textContent).toBe('1.1');
  });

  it('says when the mod could not be read', async () => {
    showPage('/mods/99', { 'GET /api/mods/99': { status: 404, body: {} } });
    expect(screen.getByText('Loading mod details...')).toBeTruthy();
    expect(await screen.findByText('Failed to load mod.')).toBeTruthy();
    expect(screen.getByRole('button', { name: /Back/ })).toBeTruthy();
  });

  it.each([
    ['versions that are null', { ...detail, versions: null }],
    ['a name that is an object', { ...detail, name: { text: 'Cinder Steppe' } }],
    ['tags that are no list', { ...detail, tags: 'maps' }],
  ])('fails to load a mod whose reply has %s, and the page stays', async (_, body) => {
    showPage('/mods/7', { 'GET /api/mods/7': { body } });
    expect(await screen.findByText('Failed to load mod.')).toBeTruthy();
    expect(screen.getByRole('button', { name: /Back/ })).toBeTruthy();
  });

  it('leaves out a version it cannot read and shows no date where one cannot be read', async () => {
    const [latest, older] = detail.versions;
    const body = { ...detail, createdAt: 'soon', versions: [{ ...latest, createdAt: 'not a date' }, { ...older, fileSize: null }] };
    showPage('/mods/7', { 'GET /api/mods/7': { body } });
    expect(await screen.findByRole('heading', { name: 'Cinder Steppe' })).toBeTruthy();

    expect(screen.getAllByText(/^v1\.[01]$/).map((name) => name.textContent)).toEqual(['v1.1']);
    expect(screen.queryByText(/Invalid Date/)).toBeNull();
    expect(screen.getByText('Created').nextElementSibling?.textContent).toBe('');
  });

  it('reads the leading digits of the address, and names no mod without any', async () => {
    const { requests } = showPage('/mods/7abc', { 'GET /api/mods/7': { body: detail } });
    expect(await screen.findByRole('heading', { name: 'Cinder Steppe' })).toBeTruthy();
    expect(requests[0]?.path).toBe('/api/mods/7');
    cleanup();
    showPage('/mods/abc');
    expect(screen.getByText('Failed to load mod.')).toBeTruthy();
  });
});

describe('installed mod on its page', () => {
  const routes = { 'GET /api/mods/7': { body: detail } };

  it('goes by the edition of the address: installed under one channel key, not under another', async () => {
    useInstalledMods.getState().addMod('beta', installed);
    const { bridge } = showPage('/mods/7?channel=nightly', routes);
    await screen.findByRole('heading', { name: 'Cinder Steppe' });
    // The versions list marks the installed one by id; the same version text offers no update.
    const versions = screen.getAllByText(/^v1\.[01]$/).map((name) => name.closest('.mod-version') as HTMLElement);
    expect(within(versions[0]!).getByRole('button', { name: 'Install' })).toBeTruthy();
    expect(within(versions[1]!).getByText('Installed')).toBeTruthy();
    expect(screen.queryByText(/^Update to/)).toBeNull();
    expect(screen.getByRole('button', { name: 'Partial' })).toBeTruthy();
    expect(screen.getByText('1/2 enabled')).toBeTruthy();
    expect(screen.getByText('Load Order').nextElementSibling?.textContent).toBe('#2');
    // The fake refuses the folder's path: the folder line stays hidden.
    expect(bridge.invoke).toHaveBeenCalledWith('get_mod_folder_path', { profile: 'beta', modId: 'cinder-steppe' });
    expect(document.querySelector('.mod-details__folder')).toBeNull();

    cleanup();
    showPage('/mods/7', routes);
    await screen.findByRole('heading', { name: 'Cinder Steppe' });
    expect(screen.queryByText('Installed Files')).toBeNull();
    expect(screen.getAllByRole('button', { name: 'Install' })).toHaveLength(3);
  });

  it.each([
    { isMap: false, switches: ['On', 'Off'] },
    // A map's files go into the maps folder together only.
    { isMap: true, switches: [] },
  ])('lists the files with their switches, for a map none: isMap $isMap', async ({ isMap, switches }) => {
    useInstalledMods.getState().addMod('latest', { ...installed, isMap, loadOrder: isMap ? 0 : 2 });
    showPage('/mods/7', routes);
    expect(await screen.findByText('Installed Files')).toBeTruthy();
    expect(screen.getByText('steppe.k7z')).toBeTruthy();
    const rows = [...document.querySelectorAll('.mod-file')];
    expect(rows).toHaveLength(2);
    expect(rows.flatMap((row) => [...row.querySelectorAll('.mod-file__switch')].map((button) => button.textContent))).toStrictEqual(switches);
  });

  it('offers the update when the latest version text differs', async () => {
    useInstalledMods.getState().addMod('latest', { ...installed, installedVersion: '1.0' });
    showPage('/mods/7', routes);
    expect(await screen.findByRole('button', { name: 'Update to v1.1' })).toBeTruthy();
  });
});

describe('imported-mod page', () => {
  it('says so when the edition holds no such mod', () => {
    showPage('/mods/custom/custom-1?channel=legacy');
    expect(screen.getByText('Mod not found.')).toBeTruthy();
  });

  it('finds the mod in mods.json when the edition has no list here', async () => {
    const imported = { ...installed, id: 'custom-1', apiModId: null, name: 'Local Mod Group 1', isCustom: true };
    const core = fakeModCore({ load_mod_manifest: () => ({ version: 1, mods: [imported], ignoredFiles: [] }) });
    renderPage('/mods/custom/custom-1');
    expect(screen.queryByText('Mod not found.')).toBeNull();
    expect(await screen.findByRole('heading', { name: 'Local Mod Group 1' })).toBeTruthy();
    expect(core.argsOf('load_mod_manifest')).toStrictEqual([{ profile: 'latest' }]);
  });
});
