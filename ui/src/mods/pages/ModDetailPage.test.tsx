import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { MemoryRouter, Route, Routes } from 'react-router';
import type { CatalogueModDetail } from '../../community/endpoints';
import { forgetPictures } from '../../community/remoteImages';
import { removeFakeBridge } from '../../test/fakeBridge';
import { installFakeServices } from '../../test/fakeServices';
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

afterEach(() => {
  removeFakeBridge();
  forgetPictures();
});

function showPage(path: string, routes = {}) {
  const services = installFakeServices(routes);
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
});

describe('imported-mod page', () => {
  it('says so when the edition holds no such mod', () => {
    showPage('/mods/custom/custom-1?channel=legacy');
    expect(screen.getByText('Mod not found.')).toBeTruthy();
  });
});
