import { createContext, useContext, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { keepTurning } from './spinnerClock';
import './Spinner.css';

// The spinners inside a `SpinnerGroup` turn in the same frames. Only spinners drawn in one place belong
// in one group, as a button's two faces draw one content: a frame that turns spinners apart repaints
// the rectangle around them.
const SpinnerGroupContext = createContext<object | undefined>(undefined);

export function SpinnerGroup({ children }: { children: ReactNode }) {
  const [group] = useState(() => ({}));
  return <SpinnerGroupContext.Provider value={group}>{children}</SpinnerGroupContext.Provider>;
}

export function Spinner({ size = 16, color = 'currentColor' }: { size?: number; color?: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  const group = useContext(SpinnerGroupContext);
  useLayoutEffect(() => keepTurning(ref.current!, group), [group]);
  const style = { width: size, height: size, '--spinner-colour': color } as CSSProperties;
  return <span ref={ref} className="spinner" style={style} role="progressbar" aria-label="Loading" />;
}
