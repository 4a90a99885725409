import { createContext, useContext, useLayoutEffect, useRef, type CSSProperties, type ReactNode } from 'react';
import { keepMoving } from './motionClock';
import './Spinner.css';

const turnMilliseconds = 800;

export const angleAt = (now: number) => `rotate(${(((now % turnMilliseconds) / turnMilliseconds) * 360).toFixed(1)}deg)`;

// The spinners inside a `SpinnerPlace` turn in the frames of its place (see motionClock.ts): a button
// draws its content twice in one place, on its base and on its progress fill.
const PlaceContext = createContext<object | undefined>(undefined);

export function SpinnerPlace({ place, children }: { place: object; children: ReactNode }) {
  return <PlaceContext.Provider value={place}>{children}</PlaceContext.Provider>;
}

export function Spinner({ size = 16, color = 'currentColor' }: { size?: number; color?: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  const place = useContext(PlaceContext);
  useLayoutEffect(() => {
    const spinner = ref.current!;
    const turn = (now: number) => {
      spinner.style.transform = angleAt(now);
      return true;
    };
    turn(performance.now());
    return keepMoving(place ?? spinner, turn);
  }, [place]);
  const style = { width: size, height: size, '--spinner-colour': color } as CSSProperties;
  return <span ref={ref} className="spinner" style={style} role="progressbar" aria-label="Loading" />;
}
