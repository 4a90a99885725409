import type { CSSProperties } from 'react';
import './Spinner.css';

export function Spinner({ size = 16, color = 'currentColor' }: { size?: number; color?: string }) {
  const style = { width: size, height: size, '--spinner-colour': color } as CSSProperties;
  return <span className="spinner" style={style} role="progressbar" aria-label="Loading" />;
}
