import type { RouteObject } from 'react-router';
import { EditionPage } from '../editions/EditionPage';
import { DownloadsPage } from '../queue/DownloadsPage';
import { SettingsPage } from '../settings/SettingsPage';
import { MainLayout } from './MainLayout';
import { PagePlaceholder } from './PagePlaceholder';
import { RouteError } from './RouteError';
import { SignedInOnly } from './SignedInOnly';

// Every page of the launcher inside the main layout. Paths match without regard to letter case, and an
// unknown path shows the not-found screen in place of the layout.
export const routes: RouteObject[] = [
  {
    path: '/',
    element: <MainLayout />,
    errorElement: <RouteError />,
    children: [
      { index: true, element: <EditionPage channelKey="stable" /> },
      { path: 'k7/stable', element: <EditionPage key="stable" channelKey="stable" /> },
      { path: 'k7/nightly', element: <EditionPage key="nightly" channelKey="nightly" /> },
      { path: 'k7/legacy', element: <EditionPage key="legacy" channelKey="legacy" /> },
      { path: 'queue', element: <DownloadsPage /> },
      { path: 'settings', element: <SettingsPage /> },
      { path: 'news/:id', element: <PagePlaceholder title="News" /> },
      { path: 'changelog/:channel', element: <PagePlaceholder title="Changelog" /> },
      { path: 'mods/custom/:modId', element: <PagePlaceholder title="Imported mod" /> },
      { path: 'mods/:modId', element: <PagePlaceholder title="Mod" /> },
      {
        path: 'account',
        element: (
          <SignedInOnly>
            <PagePlaceholder title="Account" />
          </SignedInOnly>
        ),
      },
    ],
  },
];

// The window opens the stored page by its file name; the launcher's start page is "/".
export function startPath(pathname: string): string {
  return pathname.toLowerCase() === '/index.html' ? '/' : pathname;
}
