import { render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { Spinner } from './Spinner';
import { angleAt } from './spinnerClock';

// Frames run when the test says: each `frame(now)` runs the callbacks asked for since the last one.
const pending: FrameRequestCallback[] = [];
const frame = (now: number) => {
  pending.splice(0).forEach((callback) => callback(now));
};
beforeEach(() => {
  // The frame the clock asked for in the test before, where its spinners were shown last.
  frame(0);
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => pending.push(callback));
});
afterEach(() => vi.unstubAllGlobals());

const turns = (container: HTMLElement) =>
  [...container.querySelectorAll<HTMLElement>('.spinner')].map((spinner) => spinner.style.transform);

describe('spinner clock', () => {
  it('turns once every 0.8 s', () => {
    expect([0, 200, 400, 799.9, 800, 1000].map(angleAt)).toEqual([
      'rotate(0.0deg)',
      'rotate(90.0deg)',
      'rotate(180.0deg)',
      'rotate(360.0deg)',
      'rotate(0.0deg)',
      'rotate(90.0deg)',
    ]);
  });

  it('turns one place a frame, the places in turn, and the two faces of a button together', () => {
    const { container } = render(
      <>
        <Button progress={40}>
          <Spinner size={14} /> Downloading
        </Button>
        <Spinner size={9} />
      </>,
    );
    // Both faces of the button, then the badge.
    frame(200);
    expect(turns(container)).toEqual(['rotate(90.0deg)', 'rotate(90.0deg)', expect.any(String)]);
    frame(400);
    expect(turns(container)).toEqual(['rotate(90.0deg)', 'rotate(90.0deg)', 'rotate(180.0deg)']);
    frame(600);
    expect(turns(container)).toEqual(['rotate(270.0deg)', 'rotate(270.0deg)', 'rotate(180.0deg)']);
  });

  it('asks for no frames once no spinner is shown, and starts again with the next', () => {
    const { unmount } = render(<Spinner />);
    frame(100);
    expect(pending).toHaveLength(1);
    unmount();
    frame(200);
    expect(pending).toHaveLength(0);
    const { container } = render(<Spinner />);
    expect(pending).toHaveLength(1);
    frame(400);
    expect(turns(container)).toEqual(['rotate(180.0deg)']);
  });
});
