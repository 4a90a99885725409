import type { CatalogueTag } from './modQueries';
import { tagStyle } from './tagColours';
import './TagList.css';

export function TagList({ tags }: { tags: readonly CatalogueTag[] }) {
  return (
    <>
      {tags.map((tag) => (
        <span key={tag.id} className="mod-tag" style={tagStyle(tag.color)}>
          {tag.name}
        </span>
      ))}
    </>
  );
}
