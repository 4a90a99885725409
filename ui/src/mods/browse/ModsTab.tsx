import { useState } from 'react';
import type { CatalogueMod } from '../../community/endpoints';
import { profileOf, type ChannelKey } from '../../editions/channels';
import { BrowseView } from './BrowseView';
import { useBrowsePrefs, type ModsSubTab } from './browsePrefs';
import { CatalogueItemActions } from './CatalogueItemActions';
import { enablingOf, useInstalledMods } from './installed';
import { ModCard } from './ModCard';
import { ModRow } from './ModRow';
import { TabBar } from './TabBar';
import './browse.css';

// The Mods tab of an edition page. The search text, the page count and the pending installs start anew
// whenever the tab is shown; the sub-tab and the catalogue's order, view and tags are kept across restarts.
export function ModsTab({ channel }: { channel: ChannelKey }) {
  const profile = profileOf(channel);
  const { subTab, setSubTab } = useBrowsePrefs();
  const mods = useInstalledMods(profile);
  const [search, setSearch] = useState('');
  const [pageCount, setPageCount] = useState(1);
  const [pending, setPending] = useState<ReadonlySet<number>>(new Set());
  const byApiId = new Map(mods.filter((mod) => mod.apiModId !== null).map((mod) => [mod.apiModId!, mod]));

  const actions = (variant: 'row' | 'card', item: CatalogueMod) => (
    <CatalogueItemActions variant={variant} item={item} installed={byApiId.get(item.id)} profile={profile} pending={pending} setPending={setPending} />
  );
  const tabs: (readonly [ModsSubTab, string])[] = [
    ['browse', 'Browse'],
    ['installed', `Installed (${mods.length})`],
  ];
  return (
    <div className="mods-tab">
      <TabBar className="mods-subtabs" tabs={tabs} active={subTab} onSelect={setSubTab} />
      {subTab === 'browse' ? (
        <BrowseView
          channel={channel}
          search={search}
          setSearch={setSearch}
          pageCount={pageCount}
          setPageCount={setPageCount}
          renderRow={(item) => {
            const installed = byApiId.get(item.id);
            const partial = installed !== undefined && enablingOf(installed.files) === 'Partial';
            return <ModRow item={item} channel={channel} partial={partial} actions={actions('row', item)} />;
          }}
          renderCard={(item) => (
            <ModCard item={item} channel={channel} installed={byApiId.has(item.id)} actions={actions('card', item)} />
          )}
        />
      ) : (
        <p className="browse__note">Installed mods</p>
      )}
    </div>
  );
}
