import { useEffect } from 'react';
import { Link, useLocation } from 'react-router';
import { useStore } from 'zustand';
import { InfoBox } from '../components/InfoBox';
import { Tooltip } from '../components/Tooltip';
import { NewsList } from '../news/NewsList';
import { useBrowsePrefs, type EditionTab } from '../mods/browse/browsePrefsStore';
import { TabBar } from '../mods/browse/TabBar';
import { InfoIcon } from '../components/icons/queueIcons';
import { relativeTimeText } from '../queue/relativeTime';
import { CHANNEL_BANNERS, CHANNEL_ICONS, EDITION_WEBSITE, type ChannelKey } from './channels';
import { openInstallFolder } from './editionActions';
import { PlayButton } from './PlayButton';
import { useEditionController } from './useEdition';
import { useModsTab } from './useModsTab';
import './EditionPage.css';

// Shown until the installer's Last-Modified header has been read.
export const DEFAULT_RELEASE_DATE = '2023-03-09T05:00:00.000Z';

export function releaseDateText(date: Date): string {
  return date.toLocaleDateString('en-US', { month: 'long', day: 'numeric', year: 'numeric' });
}

export function updateTooltip(installed: string, latest: string | null): string {
  if (!latest) return 'Checking for updates...';
  return installed === latest ? 'You are up to date!' : `Update available: ${latest}`;
}

const TABS: readonly (readonly [EditionTab, string])[] = [
  ['news', 'News'],
  ['mods', 'Mods'],
];

// A navigation that carries the state `activeTab` opens the page on that tab.
function useNavigationTab() {
  const location = useLocation();
  const setActiveTab = useBrowsePrefs((prefs) => prefs.setActiveTab);
  useEffect(() => {
    const wanted = (location.state as { activeTab?: unknown } | null)?.activeTab;
    if (wanted === 'news' || wanted === 'mods') setActiveTab(wanted);
  }, [location.key, location.state, setActiveTab]);
}

export function EditionPage({ channelKey }: { channelKey: ChannelKey }) {
  const controller = useEditionController(channelKey);
  // The page follows the edition's facts alone; its play button follows the status and the tasks, so
  // that a change of them re-renders the button and not the page with its news and tooltips.
  const facts = useStore(controller.facts);
  const { activeTab, setActiveTab } = useBrowsePrefs();
  const ModsTab = useModsTab(activeTab === 'mods');
  useNavigationTab();
  const { name, description } = controller.entry;
  const { installedVersion, latestVersion, installPath } = facts;
  const released = new Date(facts.releaseDate ?? DEFAULT_RELEASE_DATE);
  return (
    <div className="edition-page page-background">
      <header className="edition-page__header" style={{ backgroundImage: `url(${CHANNEL_BANNERS[channelKey]})` }}>
        <img className="edition-page__icon" src={CHANNEL_ICONS[channelKey]} alt="Korvash" />
        <h1 className="edition-page__game">Korvash</h1>
        <span className="edition-page__version">{installedVersion || latestVersion || name}</span>
        <span className="edition-page__edition">{name}</span>
      </header>
      <div className="edition-page__columns">
        <main className="edition-page__main">
          <TabBar className="edition-tabs" tabs={TABS} active={activeTab} onSelect={setActiveTab} />
          {activeTab === 'news' && <NewsList />}
          {activeTab === 'mods' && ModsTab && <ModsTab channel={channelKey} />}
        </main>
        <aside className="edition-page__side">
          <PlayButton controller={controller} />
          <InfoBox
            header={
              <>
                <InfoIcon size={16} /> Korvash - {name}
              </>
            }
          >
            <p className="edition-info__description">{description}</p>
            {installedVersion && (
              <Tooltip text={updateTooltip(installedVersion, latestVersion)}>
                <p className="edition-info__row">
                  Installed: {installedVersion}
                  {latestVersion && latestVersion !== installedVersion && (
                    <span className="edition-info__badge">Update Available</span>
                  )}
                </p>
              </Tooltip>
            )}
            {installPath && (
              <Tooltip text={`Install Location: ${installPath}`}>
                <button type="button" className="edition-info__row edition-info__path" onClick={() => void openInstallFolder(controller)}>
                  {installPath}
                </button>
              </Tooltip>
            )}
            <Tooltip text="Latest Version">
              <p className="edition-info__row">Latest: {latestVersion ?? 'Checking...'}</p>
            </Tooltip>
            <Tooltip text={`Release Date (${relativeTimeText(released)})`}>
              <p className="edition-info__row">{releaseDateText(released)}</p>
            </Tooltip>
            <p className="edition-info__links">
              <Link to={`/changelog/${channelKey}`}>View Changelog</Link>
              <a href={EDITION_WEBSITE} target="_blank" rel="noreferrer">
                Official Website
              </a>
            </p>
          </InfoBox>
        </aside>
      </div>
    </div>
  );
}
