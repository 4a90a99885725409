import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { QueryClientProvider } from '@tanstack/react-query';
import { MemoryRouter } from 'react-router';
import { createQueryClient } from '../frame/queryCache';
import { useBrowsePrefs } from '../mods/browse/browsePrefsStore';
import { resetEditionStores } from '../test/editionStores';
import { installFakeBridge } from '../test/fakeBridge';
import { DEFAULT_RELEASE_DATE, EditionPage, releaseDateText, updateTooltip } from './EditionPage';

afterEach(() => {
  cleanup();
  resetEditionStores();
  useBrowsePrefs.getState().setActiveTab('news');
});

function renderPage() {
  render(
    <QueryClientProvider client={createQueryClient()}>
      <MemoryRouter>
        <EditionPage channelKey="nightly" />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

describe('edition page', () => {
  it.each([
    ['1.0', null, 'Checking for updates...'],
    ['1.0', '1.0', 'You are up to date!'],
    ['1.0', '1.1', 'Update available: 1.1'],
  ])('installed %s with latest %s reads %s', (installed, latest, text) => {
    expect(updateTooltip(installed, latest)).toBe(text);
  });

  it('writes release dates as English long dates', () => {
    expect(releaseDateText(new Date(DEFAULT_RELEASE_DATE))).toBe('March 9, 2023');
  });

  it('shows what the edition has loaded', async () => {
    installFakeBridge(async (command) => {
      const answers: Record<string, unknown> = {
        get_installed_version: '1.0',
        get_install_path: '/games/beta',
        fetch_remote_version: '1.1',
        fetch_last_modified: 'Fri, 01 Aug 2025 10:00:00 GMT',
        exists: true,
      };
      return answers[command] ?? null;
    });
    renderPage();
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(screen.getByText('Installed: 1.0')).toBeTruthy();
    expect(screen.getByText('Update Available')).toBeTruthy();
    expect(screen.getByText('/games/beta')).toBeTruthy();
    expect(screen.getByText('Latest: 1.1')).toBeTruthy();
    expect(screen.getByText('August 1, 2025')).toBeTruthy();
    expect(screen.getByRole('link', { name: 'View Changelog' }).getAttribute('href')).toBe('/changelog/nightly');
  });

  it('shows the Mods tab, whose code is read when it first shows, on its click, and the news again on theirs', async () => {
    installFakeBridge(async (command) => (command === 'load_mod_manifest' ? { version: 1, mods: [], ignoredFiles: [] } : null));
    renderPage();
    fireEvent.click(screen.getByRole('tab', { name: 'Mods' }));
    await vi.waitFor(() => screen.getByRole('tab', { name: 'Browse' }));
    expect(screen.getByRole('tab', { name: 'Mods' }).getAttribute('aria-selected')).toBe('true');
    fireEvent.click(screen.getByRole('tab', { name: 'News' }));
    expect(screen.queryByRole('tab', { name: 'Browse' })).toBeNull();
  });
});
