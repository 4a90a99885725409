import { useEffect, type ReactNode } from 'react';
import type { CatalogueMod } from './modQueries';
import { Tooltip } from '../../components/Tooltip';
import type { ChannelKey } from '../../editions/channels';
import { useBrowsePrefs, withNewTags } from './browsePrefsStore';
import { GridIcon, ListIcon, PackageIcon, SearchIcon } from '../../components/icons/catalogueIcons';
import { useModsList } from './modQueries';
import { SortMenu } from './SortMenu';
import { TagChips } from './TagChips';
import { useColumns, VirtualRows } from './VirtualRows';
import './BrowseView.css';

const CARD_WIDTH = 220;
const GAP = 12;

export interface BrowseState {
  search: string;
  setSearch: (search: string) => void;
  pageCount: number;
  setPageCount: (pageCount: number) => void;
}

interface BrowseViewProps extends BrowseState {
  channel: ChannelKey;
  renderRow: (item: CatalogueMod) => ReactNode;
  renderCard: (item: CatalogueMod) => ReactNode;
}

// The catalogue: search, order, view, tag filter, then the answer's items in its order.
export function BrowseView({ search, setSearch, pageCount, setPageCount, renderRow, renderCard }: BrowseViewProps) {
  const { sortBy, sortDesc, viewMode, selectedTagIds, setViewMode } = useBrowsePrefs();
  const list = useModsList({ pageCount, sortBy, sortDesc, selectedTagIds, search });
  const firstPage = () => setPageCount(1);

  useEffect(() => {
    if (!list.data) return;
    const { cachedTags, setCachedTags } = useBrowsePrefs.getState();
    const tags = withNewTags(cachedTags, list.data.items.flatMap((item) => item.tags));
    if (tags.length !== cachedTags.length) setCachedTags([...tags]);
  }, [list.data]);

  const items = list.data?.items ?? [];
  return (
    <div className="browse">
      <div className="browse__controls">
        <label className="browse__search">
          <SearchIcon />
          <input
            type="text"
            placeholder="Search mods..."
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
              firstPage();
            }}
          />
        </label>
        <SortMenu onChange={firstPage} />
        <div className="browse__views">
          <Tooltip text="Grid view">
            <button type="button" className="browse__control browse__view" aria-label="Grid view" aria-pressed={viewMode === 'grid'} onClick={() => setViewMode('grid')}>
              <GridIcon />
            </button>
          </Tooltip>
          <Tooltip text="List view">
            <button type="button" className="browse__control browse__view" aria-label="List view" aria-pressed={viewMode === 'list'} onClick={() => setViewMode('list')}>
              <ListIcon />
            </button>
          </Tooltip>
        </div>
      </div>
      <TagChips onChange={firstPage} />
      {list.isPending ? (
        <p className="browse__note">Loading mods...</p>
      ) : list.isError ? (
        <p className="browse__note browse__note--error">Failed to load mods.</p>
      ) : items.length === 0 ? (
        <div className="browse__empty">
          <PackageIcon />
          <p>No mods found.</p>
        </div>
      ) : (
        <div className="browse__results" data-items={items.length}>
          {viewMode === 'list' ? (
            <VirtualRows
              className="mod-list"
              count={items.length}
              estimateSize={84}
              rowKey={(index) => String(items[index]!.id)}
              renderRow={(index) => renderRow(items[index]!)}
            />
          ) : (
            <ModGrid items={items} renderCard={renderCard} />
          )}
          {items.length < list.data.totalCount && (
            <button type="button" className="browse__more" disabled={list.isPlaceholderData} onClick={() => setPageCount(pageCount + 1)}>
              Load More...
            </button>
          )}
        </div>
      )}
    </div>
  );
}

function ModGrid({ items, renderCard }: { items: readonly CatalogueMod[]; renderCard: (item: CatalogueMod) => ReactNode }) {
  const { ref, columns } = useColumns(CARD_WIDTH, GAP);
  const rows = Math.ceil(items.length / columns);
  return (
    <div ref={ref}>
      <VirtualRows
        key={columns}
        className="mod-grid"
        count={rows}
        estimateSize={290}
        rowKey={(row) => String(items[row * columns]!.id)}
        renderRow={(row) => (
          <div className="mod-grid__cards" style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
            {items.slice(row * columns, row * columns + columns).map((item) => (
              <div key={item.id}>{renderCard(item)}</div>
            ))}
          </div>
        )}
      />
    </div>
  );
}
