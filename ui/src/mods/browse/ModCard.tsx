import type { KeyboardEvent, ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { CatalogueMod } from './modQueries';
import { RemoteImage } from '../../community/RemoteImage';
import type { ChannelKey } from '../../editions/channels';
import { Tooltip } from '../../components/Tooltip';
import { TickIcon } from '../../components/icons/queueIcons';
import { DownloadsIcon } from '../../components/icons/catalogueIcons';
import { modBanner, modPagePath, pictureUrl } from './modLinks';
import { countText } from './modText';
import { TagList } from './TagList';
import '../modBadge.css';
import './catalogueItem.css';
import './ModCard.css';

interface ModCardProps {
  item: CatalogueMod;
  channel: ChannelKey;
  installed: boolean;
  actions: ReactNode;
}

// One catalogue item in the grid view; it opens the mod's page by click, Enter or Space.
export function ModCard({ item, channel, installed, actions }: ModCardProps) {
  const navigate = useNavigate();
  const open = () => navigate(modPagePath(item.id, channel));
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
    event.preventDefault();
    open();
  };
  return (
    <div className="mod-card" role="link" tabIndex={0} onClick={open} onKeyDown={onKeyDown}>
      <div className="mod-card__picture">
        <RemoteImage
          className="mod-card__thumb"
          cachedSrc={pictureUrl(item.primaryImageUrl)}
          fallbackSrc={modBanner(item.id)}
          alt={item.name}
        />
        {item.isPinned && <span className="mod-badge mod-badge--pinned mod-card__pinned">Pinned</span>}
        {installed && (
          <span className="mod-card__installed" aria-label="Installed">
            <TickIcon size={14} />
          </span>
        )}
      </div>
      <div className="mod-card__body">
        <div className="mod-card__head">
          <Tooltip text={item.name}>
            <span className="mod-card__name">{item.name}</span>
          </Tooltip>
          <div className="mod-card__actions" onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
            {actions}
          </div>
        </div>
        <div className="mod-card__meta">
          <span>by {item.author}</span>
          <span>
            <DownloadsIcon /> {countText(item.totalDownloads)}
          </span>
          <span>v{item.latestVersion}</span>
        </div>
        <div className="mod-card__tags">
          <TagList tags={item.tags} />
        </div>
      </div>
    </div>
  );
}
