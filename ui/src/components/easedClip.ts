import { useLayoutEffect, useRef, type RefObject } from 'react';
import { keepMoving } from './motionClock';

// Where a layer's right edge stands: how much of the button it leaves uncovered, on the right.
export interface Edge {
  hidden: number;
  unit: 'px' | '%';
}

export const clipOf = ({ hidden, unit }: Edge) => `inset(0 ${hidden}${unit} 0 0)`;

const easeMilliseconds = 300;

// CSS's `ease`, cubic-bezier(0.25, 0.1, 0.25, 1): the share of the way covered at a share of the time.
export function ease(time: number): number {
  const curve = (first: number, second: number, s: number) =>
    3 * first * s * (1 - s) ** 2 + 3 * second * s ** 2 * (1 - s) + s ** 3;
  let [low, high] = [0, 1];
  for (let step = 0; step < 24; step++) {
    const middle = (low + high) / 2;
    if (curve(0.25, 0.25, middle) < time) low = middle;
    else high = middle;
  }
  return curve(0.1, 1, (low + high) / 2);
}

function inUnit(edge: Edge, unit: Edge['unit'], width: number | undefined): Edge | undefined {
  if (edge.unit === unit || edge.hidden === 0) return { hidden: edge.hidden, unit };
  if (!width) return undefined;
  return { hidden: unit === 'px' ? (edge.hidden * width) / 100 : (edge.hidden / width) * 100, unit };
}

// Moves the clip of `layer` to `edge` with a 0.3 s ease, drawn in the frames of `place`; a new edge
// starts a new ease from where the clip stands. The first edge, and an edge the clip already stands
// on, are drawn at once. `width` is the button's, to carry an edge from percent to pixels.
export function useEasedClip(layer: RefObject<HTMLElement | null>, place: object, edge: Edge, width?: number) {
  const shown = useRef<Edge>(undefined);
  // A new edge, or the button's end, stops the ease under way where it stands.
  useLayoutEffect(() => {
    const element = layer.current!;
    const draw = (drawn: Edge) => {
      shown.current = drawn;
      element.style.clipPath = clipOf(drawn);
    };
    const from = shown.current && inUnit(shown.current, edge.unit, width);
    if (!from || from.hidden === edge.hidden) {
      draw(edge);
      return;
    }
    const start = performance.now();
    return keepMoving(place, (now) => {
      const time = (now - start) / easeMilliseconds;
      if (time >= 1) draw(edge);
      else draw({ hidden: from.hidden + (edge.hidden - from.hidden) * ease(Math.max(0, time)), unit: edge.unit });
      return time < 1;
    });
    // Only a new edge moves the clip: the width alone (a resize within a pixel) leaves it where it is.
  }, [edge.hidden, edge.unit]);
}
