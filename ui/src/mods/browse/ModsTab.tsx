import { useState } from 'react';
import type { CatalogueMod } from './modQueries';
import { Tooltip } from '../../components/Tooltip';
import { profileOf, type ChannelKey } from '../../editions/channels';
import { ChevronIcon } from '../../components/icons/modIcons';
import { useModsOf } from '../installedModsStore';
import { fileState } from '../installed/installedRows';
import { InstalledModsView } from '../installed/InstalledModsView';
import { ModFileRow } from '../installed/ModRows';
import { useEnsuredModList } from '../modList';
import { useExpandedMods } from '../useExpandedMods';
import { usePendingInstalls } from '../usePendingInstalls';
import { BrowseView } from './BrowseView';
import { useBrowsePrefs, type ModsSubTab } from './browsePrefsStore';
import { CatalogueItemActions } from './CatalogueItemActions';
import { ModCard } from './ModCard';
import { ModRow } from './ModRow';
import { TabBar } from './TabBar';
import './ModsTab.css';

// The Mods tab of an edition page. The search text, the page count, the pending installs and the open
// rows start anew whenever the tab is shown; the sub-tab and the catalogue's order, view and tags are kept
// across restarts.
export function ModsTab({ channel }: { channel: ChannelKey }) {
  const profile = profileOf(channel);
  useEnsuredModList(profile);
  const { subTab, setSubTab } = useBrowsePrefs();
  const mods = useModsOf(profile);
  const [search, setSearch] = useState('');
  const [pageCount, setPageCount] = useState(1);
  const { pending, install } = usePendingInstalls(channel);
  const expanded = useExpandedMods();
  const byApiId = new Map(mods.filter((mod) => mod.apiModId !== null).map((mod) => [mod.apiModId!, mod]));

  const actions = (variant: 'row' | 'card', item: CatalogueMod) => (
    <CatalogueItemActions variant={variant} item={item} installed={byApiId.get(item.id)} profile={profile} pending={pending} install={install} />
  );
  const row = (item: CatalogueMod) => {
    const installed = byApiId.get(item.id);
    if (!installed) return <ModRow item={item} channel={channel} partial={false} actions={actions('row', item)} />;
    const open = expanded.ids.has(installed.id);
    const several = installed.files.length > 1;
    return (
      <ModRow
        item={item}
        channel={channel}
        partial={fileState(installed).partial}
        actions={actions('row', item)}
        expander={
          several && (
            <Tooltip text={open ? 'Collapse files' : 'Expand files'}>
              <button
                type="button"
                className="mod-row__expand"
                aria-label={open ? 'Collapse files' : 'Expand files'}
                aria-expanded={open}
                onClick={(event) => {
                  event.stopPropagation();
                  expanded.toggle(installed.id);
                }}
              >
                <ChevronIcon />
              </button>
            </Tooltip>
          )
        }
        files={
          several &&
          open && (
            <div className="mod-row__files">
              {installed.files.map((file) => (
                <ModFileRow key={file.filename} profile={profile} mod={installed} file={file} />
              ))}
            </div>
          )
        }
      />
    );
  };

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
          renderRow={row}
          renderCard={(item) => <ModCard item={item} channel={channel} installed={byApiId.has(item.id)} actions={actions('card', item)} />}
        />
      ) : (
        <InstalledModsView profile={profile} expanded={expanded} />
      )}
    </div>
  );
}
