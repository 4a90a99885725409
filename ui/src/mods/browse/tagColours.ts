import type { CSSProperties } from 'react';

const WHITE = '#ffffff';

// A tag's own colour for its text and a translucent version of it behind; white text is softened.
export function tagStyle(color: string): CSSProperties {
  const isWhite = color.toLowerCase() === WHITE;
  return { background: `${color}20`, color: isWhite ? 'rgba(255,255,255,0.8)' : color };
}

// An active chip also takes the colour for its border.
export function activeChipStyle(color: string): CSSProperties {
  const isWhite = color.toLowerCase() === WHITE;
  return { ...tagStyle(color), borderColor: isWhite ? 'rgba(255,255,255,0.4)' : color };
}
