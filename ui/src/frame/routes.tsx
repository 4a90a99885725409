import type { RouteObject } from 'react-router';
import { AccountPage } from '../account/AccountPage';
import { CHANNEL_KEYS } from '../editions/channels';
import { EditionPage } from '../editions/EditionPage';
import { ChangelogPage } from '../news/ChangelogPage';
import { NewsArticlePage } from '../news/NewsArticlePage';
import { ImportedModPage } from '../mods/pages/ImportedModPage';
import { ModDetailPage } from '../mods/pages/ModDetailPage';
import { DownloadsPage } from '../downloads/DownloadsPage';
import { SettingsPage } from '../settings/SettingsPage';
import { MainLayout } from './MainLayout';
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
      ...CHANNEL_KEYS.map((key) => ({ path: `k7/${key}`, element: <EditionPage key={key} channelKey={key} /> })),
      { path: 'queue', element: <DownloadsPage /> },
      { path: 'settings', element: <SettingsPage /> },
      { path: 'news/:id', element: <NewsArticlePage /> },
      { path: 'changelog/:channel', element: <ChangelogPage /> },
      { path: 'mods/custom/:modId', element: <ImportedModPage /> },
      { path: 'mods/:modId', element: <ModDetailPage /> },
      {
        path: 'account',
        element: (
          <SignedInOnly>
            <AccountPage />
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
