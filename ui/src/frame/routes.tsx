import type { ComponentType } from 'react';
import { Outlet, type RouteObject } from 'react-router';
import { CHANNEL_KEYS } from '../editions/channels';
import { EditionPage } from '../editions/EditionPage';
import { MainLayout } from './MainLayout';
import { RouteError } from './RouteError';
import { SignedInOnly } from './SignedInOnly';

// A page whose code is read when it is first opened, while the page before it stays in the window:
// the edition page, where the launcher starts, is all the window reads at its start.
function page<Name extends string>(load: () => Promise<Record<Name, ComponentType>>, name: Name) {
  return async () => ({ Component: (await load())[name] });
}

// Every page of the launcher inside the main layout. Paths match without regard to letter case, and an
// unknown path shows the not-found screen in place of the layout.
export const routes: RouteObject[] = [
  {
    path: '/',
    element: <MainLayout />,
    errorElement: <RouteError />,
    // A window opened on a page other than the edition page lays out nothing until that page's code has
    // been read, a few milliseconds under the loading overlay.
    HydrateFallback: () => null,
    children: [
      { index: true, element: <EditionPage channelKey="stable" /> },
      ...CHANNEL_KEYS.map((key) => ({ path: `k7/${key}`, element: <EditionPage key={key} channelKey={key} /> })),
      { path: 'queue', lazy: page(() => import('../downloads/DownloadsPage'), 'DownloadsPage') },
      { path: 'settings', lazy: page(() => import('../settings/SettingsPage'), 'SettingsPage') },
      { path: 'news/:id', lazy: page(() => import('../news/NewsArticlePage'), 'NewsArticlePage') },
      { path: 'changelog/:channel', lazy: page(() => import('../news/ChangelogPage'), 'ChangelogPage') },
      { path: 'mods/custom/:modId', lazy: page(() => import('../mods/pages/ImportedModPage'), 'ImportedModPage') },
      { path: 'mods/:modId', lazy: page(() => import('../mods/pages/ModDetailPage'), 'ModDetailPage') },
      {
        element: (
          <SignedInOnly>
            <Outlet />
          </SignedInOnly>
        ),
        children: [{ path: 'account', lazy: page(() => import('../account/AccountPage'), 'AccountPage') }],
      },
    ],
  },
];

// The window opens the stored page by its file name; the launcher's start page is "/".
export function startPath(pathname: string): string {
  return pathname.toLowerCase() === '/index.html' ? '/' : pathname;
}
