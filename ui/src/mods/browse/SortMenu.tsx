import * as DropdownMenu from '@radix-ui/react-dropdown-menu';
import { useBrowsePrefs, type SortKey } from './browsePrefsStore';
import { ChevronIcon } from '../../components/icons/modIcons';
import './SortMenu.css';

export const SORT_LABELS: Readonly<Record<SortKey, string>> = {
  downloads: 'Most Downloaded',
  createdAt: 'Newest',
  updatedAt: 'Recently Updated',
  name: 'Name',
};
const SORT_KEYS = Object.keys(SORT_LABELS) as SortKey[];

export const directionMark = (descending: boolean) => (descending ? '↓' : '↑');

// Choosing the active order flips its direction; another order keeps the direction.
export function SortMenu({ onChange }: { onChange: () => void }) {
  const { sortBy, sortDesc, setSortBy, setSortDesc } = useBrowsePrefs();
  const choose = (key: SortKey) => {
    if (key === sortBy) setSortDesc(!sortDesc);
    else setSortBy(key);
    onChange();
  };
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>
        <button type="button" className="browse__control browse__sort">
          {SORT_LABELS[sortBy]} {directionMark(sortDesc)}
          <span className="browse__chevron">
            <ChevronIcon />
          </span>
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className="sort-menu" align="start" sideOffset={5}>
          {SORT_KEYS.map((key) => (
            <DropdownMenu.Item key={key} className="sort-menu__item" data-active={key === sortBy} onSelect={() => choose(key)}>
              {SORT_LABELS[key]}
              {key === sortBy && <span className="sort-menu__mark">{directionMark(sortDesc)}</span>}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
