import type { CSSProperties, MouseEventHandler, ReactNode } from 'react';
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
export function fillClip(progress: number | undefined): string {
  if (!progress) return 'inset(0 0 0 0)';
  const shown = Math.min(100, Math.max(0, progress));
  return `inset(0 ${100 - shown}% 0 0)`;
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
  return (
    <button
      type={type}
      className={compact ? 'button button--compact' : 'button'}
      style={{ width, height, ...style }}
      disabled={disabled}
      onClick={onClick}
      onMouseEnter={onMouseEnter}
      onMouseLeave={onMouseLeave}
    >
      <span className="button__layer button__base">{children}</span>
      <span
        className={`button__layer button__fill ${colourClass[colour]}`}
        style={{ clipPath: fillClip(progress) }}
        aria-hidden="true"
      >
        {children}
      </span>
    </button>
  );
}
