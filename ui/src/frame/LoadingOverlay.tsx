import { useEffect, useState } from 'react';
import { init } from '../platform/commands';
import { logError, serialise } from '../platform/log';
import './LoadingOverlay.css';

export type OverlayPhase = 'shown' | 'fading' | 'removed';

// After a successful init: fully visible a little longer, then a fade, then gone.
export const OVERLAY_STEPS: readonly { afterMs: number; phase: OverlayPhase }[] = [
  { afterMs: 250, phase: 'fading' },
  { afterMs: 500, phase: 'removed' },
];

// How far the bar of the page's own overlay markup has grown: the script's overlay replaces that one
// and carries its bar on from there rather than from 0.
function barHeadStartMs(): number {
  const time = document.querySelector('.loading-overlay__bar')?.getAnimations?.()[0]?.currentTime;
  return typeof time === 'number' ? time : 0;
}

// Covers the window while the core fixes its folders; a failure goes to the root at once.
export function LoadingOverlay({ onInitError }: { onInitError: (error: unknown) => void }) {
  const [phase, setPhase] = useState<OverlayPhase>('shown');
  // Read while rendering, before the first commit takes the markup's overlay away.
  const [barDelay] = useState(() => `${-barHeadStartMs()}ms`);

  useEffect(() => {
    const timers: ReturnType<typeof setTimeout>[] = [];
    init().then(
      () => OVERLAY_STEPS.forEach(({ afterMs, phase }) => timers.push(setTimeout(() => setPhase(phase), afterMs))),
      (error: unknown) => {
        console.error(error);
        logError(serialise(error));
        onInitError(error);
        setPhase('removed');
      },
    );
    return () => timers.forEach(clearTimeout);
    // init runs once per start of the front end.
  }, []);

  if (phase === 'removed') return null;
  return (
    <div className={phase === 'fading' ? 'loading-overlay loading-overlay--fading' : 'loading-overlay'} role="status">
      <div className="loading-overlay__track">
        <div className="loading-overlay__bar" style={{ animationDelay: barDelay }} />
      </div>
      <p className="loading-overlay__text">Loading...</p>
    </div>
  );
}
