import { useRef, useState, type CSSProperties, type MouseEventHandler, type ReactNode } from 'react';
import { useEasedClip, type Edge } from './easedClip';
import { SpinnerPlace } from './Spinner';
import { useElementWidth } from './useElementWidth';
import './Button.css';

export const ButtonColor = { GREEN: 0, BLUE: 1, YELLOW: 2, GRAY: 3, BLACK: 4, RED: 5 } as const;
export type ButtonColor = (typeof ButtonColor)[keyof typeof ButtonColor];

// BLACK has no palette of its own: its top layer looks like the dark base.
const colourClass: Record<ButtonColor, string> = {
  [ButtonColor.GREEN]: 'button__fill--green',
  [ButtonColor.BLUE]: 'button__fill--blue',
  [ButtonColor.YELLOW]: 'button__fill--yellow',
  [ButtonColor.GRAY]: 'button__fill--gray',
  [ButtonColor.BLACK]: '',
  [ButtonColor.RED]: 'button__fill--red',
};

// The coloured layer shows over the leftmost `progress` percent; no progress (or 0) covers it all.
// Once the button's width is known the edge stands on its whole pixels: a step too small to move it a
// pixel then leaves the clip as it is, and does not restart the clip's ease.
export function fillEdge(progress: number | undefined, width?: number): Edge {
  if (!progress) return { hidden: 0, unit: '%' };
  const hidden = 100 - Math.min(100, Math.max(0, progress));
  if (!width) return { hidden, unit: '%' };
  return { hidden: Math.round((width * hidden) / 100), unit: 'px' };
}

interface ButtonProps {
  colour?: ButtonColor;
  compact?: boolean;
  width?: CSSProperties['width'];
  height?: CSSProperties['height'];
  style?: CSSProperties;
  progress?: number;
  disabled?: boolean;
  onClick?: MouseEventHandler<HTMLButtonElement>;
  onMouseEnter?: MouseEventHandler<HTMLButtonElement>;
  onMouseLeave?: MouseEventHandler<HTMLButtonElement>;
  type?: 'button' | 'submit' | 'reset';
  children?: ReactNode;
}

export function Button({
  colour = ButtonColor.BLUE,
  compact,
  width,
  height,
  style,
  progress,
  disabled,
  onClick,
  onMouseEnter,
  onMouseLeave,
  type = 'button',
  children,
}: ButtonProps) {
  const { ref, width: measured } = useElementWidth<HTMLButtonElement>(!!progress);
  // The button's content and its fill's ease move in the frames of one place.
  const [place] = useState(() => ({}));
  const fill = useRef<HTMLSpanElement>(null);
  useEasedClip(fill, place, fillEdge(progress, measured), measured);
  return (
    <button
      ref={ref}
      type={type}
      className={compact ? 'button button--compact' : 'button'}
      style={{ width, height, ...style }}
      disabled={disabled}
      onClick={onClick}
      onMouseEnter={onMouseEnter}
      onMouseLeave={onMouseLeave}
    >
      <SpinnerPlace place={place}>
        <span className="button__layer button__base">{children}</span>
        <span ref={fill} className={`button__layer button__fill ${colourClass[colour]}`} aria-hidden="true">
          {children}
        </span>
      </SpinnerPlace>
    </button>
  );
}
