import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { CatalogueMod } from './modQueries';
import { RemoteImage } from '../../community/RemoteImage';
import type { ChannelKey } from '../../editions/channels';
import { DownloadsIcon } from '../../components/icons/catalogueIcons';
import { modBanner, modPagePath, pictureUrl } from './modLinks';
import { countText } from './modText';
import { TagList } from './TagList';
import '../modBadge.css';
import './catalogueItem.css';
import './ModRow.css';

interface ModRowProps {
  item: CatalogueMod;
  channel: ChannelKey;
  partial: boolean;
  // The expand arrow and the file rows below the row, for an installed mod of several files.
  expander?: ReactNode;
  files?: ReactNode;
  actions: ReactNode;
}

// One catalogue item in the list view; a click anywhere but on its controls opens the mod's page.
export function ModRow({ item, channel, partial, expander, files, actions }: ModRowProps) {
  const navigate = useNavigate();
  return (
    <div className="mod-row">
      <div className="mod-row__main" onClick={() => navigate(modPagePath(item.id, channel))}>
        <RemoteImage
          className="mod-row__thumb"
          cachedSrc={pictureUrl(item.primaryImageUrl)}
          fallbackSrc={modBanner(item.id)}
          alt={item.name}
        />
        {expander}
        <div className="mod-row__text">
          <div className="mod-row__title">
            <span className="mod-row__name">{item.name}</span>
            {partial && <span className="mod-badge mod-badge--partial">Partial</span>}
            <TagList tags={item.tags.slice(0, 2)} />
          </div>
          <div className="mod-row__meta">
            by {item.author} · <DownloadsIcon /> {countText(item.totalDownloads)} · v{item.latestVersion}
          </div>
        </div>
        <div className="mod-row__actions" onClick={(event) => event.stopPropagation()}>
          {actions}
        </div>
      </div>
      {files}
    </div>
  );
}
