import { useLayoutEffect, useRef, useState } from 'react';

// The element's width in CSS pixels, followed while `watching`; unknown until it has been measured.
export function useElementWidth<E extends HTMLElement>(watching: boolean) {
  const ref = useRef<E>(null);
  const [width, setWidth] = useState<number>();
  useLayoutEffect(() => {
    const element = ref.current;
    if (!watching || !element) return;
    setWidth(element.getBoundingClientRect().width);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => entry && setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [watching]);
  return { ref, width };
}
