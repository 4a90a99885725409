import type { ReactNode } from 'react';
import { Link, useLocation } from 'react-router';
import { Spinner } from '../components/Spinner';
import { ArrowDownIcon, ArrowUpIcon, ClockIcon, TickIcon } from '../components/icons/queueIcons';
import { CHANNEL_ICONS, PROGRAM_NAMES, type ChannelKey } from './channels';
import { download } from './download';
import { play } from './play';
import { badgeState, doubleClickAction, isCurrentEdition, type BadgeState } from './sidebarRules';
import { useEdition } from './useEdition';
import './EditionEntry.css';

const BADGE_ICONS: Record<BadgeState, ReactNode> = {
  installed: <TickIcon size={10} />,
  'not-installed': <ArrowDownIcon size={10} />,
  'update-available': <ArrowUpIcon size={10} />,
  downloading: <Spinner size={9} />,
  queued: <ClockIcon size={10} />,
};

const QUICK_ACTIONS = { play, download };

// The sidebar's row of one edition, with a controller of its own while it is shown.
export function EditionEntry({ channelKey }: { channelKey: ChannelKey }) {
  const { controller, facts, status, tasks, task } = useEdition(channelKey);
  const { pathname, search } = useLocation();
  const current = isCurrentEdition(channelKey, pathname, search);
  const badge = badgeState(status, tasks, task);
  const version = facts.installedVersion || facts.latestVersion;
  return (
    <Link
      to={`/K7/${channelKey}`}
      className={current ? 'sidebar-entry edition-entry sidebar-entry--current' : 'sidebar-entry edition-entry'}
      aria-current={current ? 'page' : undefined}
      onDoubleClick={(event) => {
        event.preventDefault();
        const action = doubleClickAction(status);
        if (action) void QUICK_ACTIONS[action](controller);
      }}
    >
      <img className="edition-entry__icon" src={CHANNEL_ICONS[channelKey]} alt="Korvash" />
      <span className="edition-entry__text">
        <span className="edition-entry__name">{controller.entry.name}</span>
        <span className="edition-entry__program">{PROGRAM_NAMES[channelKey]}</span>
        {/* Under the names, so that neither loses room to a long version. */}
        {version && (
          <span className="edition-badge" data-status={badge}>
            {badge && BADGE_ICONS[badge]}
            {version}
          </span>
        )}
      </span>
    </Link>
  );
}
