import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Tooltip } from '../../components/Tooltip';
import type { ChannelKey } from '../../editions/channels';
import { BackIcon } from '../../components/icons/catalogueIcons';
import { FolderIcon } from '../../components/icons/modIcons';
import './pages.css';

// "Back" goes to the edition's page, opened on its Mods tab.
export function BackButton({ channel }: { channel: ChannelKey }) {
  const navigate = useNavigate();
  return (
    <button type="button" className="mod-page__back" onClick={() => navigate(`/k7/${channel}`, { state: { activeTab: 'mods' } })}>
      <BackIcon /> Back
    </button>
  );
}

export function ModPage({ channel, children }: { channel: ChannelKey; children?: ReactNode }) {
  return (
    <div className="mod-page page-background">
      <BackButton channel={channel} />
      {children}
    </div>
  );
}

export function DetailsRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="mod-details__row">
      <span className="mod-details__label">{label}</span>
      <span className="mod-details__value">{children}</span>
    </div>
  );
}

export function FolderRow({ path, onOpen }: { path: string; onOpen: () => void }) {
  return (
    <Tooltip text={path}>
      <button type="button" className="mod-details__folder" onClick={onOpen}>
        <FolderIcon />
        {/* Cut at its start when long; the marks keep the slashes where they belong. */}
        <span>{`\u200e${path}\u200e`}</span>
      </button>
    </Tooltip>
  );
}
