import { useVirtualizer } from '@tanstack/react-virtual';
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';

// The page's content area scrolls; the rows live inside it below the browse controls.
const contentArea = () => document.getElementById('content');
const FIRST_VIEW = { width: 900, height: 700 };

interface VirtualRowsProps {
  count: number;
  estimateSize: number;
  gap: number;
  rowKey: (index: number) => string | number;
  renderRow: (index: number) => ReactNode;
  className?: string;
}

// Draws only the rows in view (and a few around them); rows may change height, as an expanded row does.
export function VirtualRows({ count, estimateSize, gap, rowKey, renderRow, className }: VirtualRowsProps) {
  const listRef = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  useLayoutEffect(() => {
    const area = contentArea();
    const list = listRef.current;
    if (!area || !list) return;
    const margin = list.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop;
    if (margin !== scrollMargin) setScrollMargin(margin);
  });
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: contentArea,
    estimateSize: () => estimateSize,
    gap,
    overscan: 4,
    scrollMargin,
    initialRect: FIRST_VIEW,
    getItemKey: rowKey,
  });
  return (
    <div ref={listRef} className={className} style={{ position: 'relative', height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key}
          data-index={row.index}
          ref={virtualizer.measureElement}
          style={{ position: 'absolute', top: 0, left: 0, width: '100%', transform: `translateY(${row.start - scrollMargin}px)` }}
        >
          {renderRow(row.index)}
        </div>
      ))}
    </div>
  );
}

// How many cards of at least `cardWidth` fit in a row of the list's width.
export function useColumns(cardWidth: number, gap: number) {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(FIRST_VIEW.width);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const observer = new ResizeObserver(([entry]) => entry && setWidth(entry.contentRect.width));
    observer.observe(element);
    if (element.clientWidth > 0) setWidth(element.clientWidth);
    return () => observer.disconnect();
  }, []);
  return { ref, columns: columnsFor(width, cardWidth, gap) };
}

export const columnsFor = (width: number, cardWidth: number, gap: number) =>
  Math.max(1, Math.floor((width + gap) / (cardWidth + gap)));
