import { toggledTag, useBrowsePrefs } from './browsePrefsStore';
import { activeChipStyle } from './tagColours';
import './TagChips.css';

// Every tag met so far, in the order met; a click toggles it in the filter.
export function TagChips({ onChange }: { onChange: () => void }) {
  const { cachedTags, selectedTagIds, setSelectedTagIds } = useBrowsePrefs();
  if (cachedTags.length === 0) return null;
  const select = (ids: number[]) => {
    setSelectedTagIds(ids);
    onChange();
  };
  return (
    <div className="tag-chips" role="group" aria-label="Tags">
      <button type="button" className="tag-chip" aria-pressed={selectedTagIds.length === 0} onClick={() => select([])}>
        All
      </button>
      {cachedTags.map((tag) => {
        const active = selectedTagIds.includes(tag.id);
        return (
          <button
            key={tag.id}
            type="button"
            className="tag-chip"
            aria-pressed={active}
            style={active ? activeChipStyle(tag.color) : undefined}
            onClick={() => select(toggledTag(selectedTagIds, tag.id))}
          >
            {tag.name}
          </button>
        );
      })}
    </div>
  );
}
