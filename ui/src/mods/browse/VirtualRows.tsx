import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { useVirtualRows } from '../installed/useVirtualRows';

interface VirtualRowsProps {
  count: number;
  estimateSize: number;
  rowKey: (index: number) => string;
  renderRow: (index: number) => ReactNode;
  className: string;
}

// Draws only the rows in view of the page's scrolling (and a few around them); rows may change height,
// as an expanded row does. The space between rows is each row's own bottom padding, so it is measured.
export function VirtualRows({ count, estimateSize, rowKey, renderRow, className }: VirtualRowsProps) {
  const { listRef, virtualizer, scrollMargin } = useVirtualRows(count, rowKey, estimateSize);
  return (
    <div ref={listRef} className={className} style={{ position: 'relative', height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key}
          data-index={row.index}
          ref={virtualizer.measureElement}
          className={`${className}__row`}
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
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setWidth(element.clientWidth);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => entry && setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, columns: Math.max(1, Math.floor((width + gap) / (cardWidth + gap))) };
}
