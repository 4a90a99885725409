import { render } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { angleAt, Spinner } from './Spinner';

// Frames run when the test says: each `frame(now)` runs the callbacks asked for since the last one.
const pending: FrameRequestCallback[] = [];
const frame = (now: number) => pending.splice(0).forEach((callback) => callback(now));
beforeAll(() => vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => pending.push(callback)));
afterAll(() => vi.unstubAllGlobals());
// Each test unmounts its spinners, and the clock then stops in the next frame.
afterEach(() => frame(0));

const turns = (container: HTMLElement) =>
  [...container.querySelectorAll<HTMLElement>('.spinner')].map((spinner) => spinner.style.transform);

describe('the motion clock, with spinners', () => {
  it('turns once every 0.8 s', () => {
    expect([0, 200, 400, 600, 800, 1000].map(angleAt)).toEqual(
      [0, 90, 180, 270, 0, 90].map((degrees) => `rotate(${degrees}.0deg)`),
    );
  });

  it('turns one place a frame, the places in turn, and the two faces of a button together', () => {
    const { container, unmount } = render(
      <>
        <Button progress={40}>
          <Spinner size={14} /> Downloading
        </Button>
        <Spinner size={9} />
      </>,
    );
    frame(200);
    expect(turns(container)).toEqual(['rotate(90.0deg)', 'rotate(90.0deg)', expect.any(String)]);
    frame(400);
    expect(turns(container)).toEqual(['rotate(90.0deg)', 'rotate(90.0deg)', 'rotate(180.0deg)']);
    frame(600);
    expect(turns(container)).toEqual(['rotate(270.0deg)', 'rotate(270.0deg)', 'rotate(180.0deg)']);
    unmount();
  });

  it('turns several places a frame when many are shown, so none waits more than four frames', () => {
    const { container, unmount } = render(
      <>
        {Array.from({ length: 10 }, (_, index) => (
          <Spinner key={index} />
        ))}
      </>,
    );
    const frameTimes = [100, 200, 300, 400];
    frameTimes.forEach(frame);
    const turned = turns(container);
    // Every spinner took one of the four frames' turns, and no frame turned more than three of them.
    expect(turned.every((turn) => frameTimes.map(angleAt).includes(turn))).toBe(true);
    for (const turn of frameTimes.map(angleAt)) expect(turned.filter((t) => t === turn).length).toBeLessThanOrEqual(3);
    unmount();
  });

  it('asks for no frames once no spinner is shown, and starts again with the next', () => {
    const { unmount } = render(<Spinner />);
    frame(100);
    expect(pending).toHaveLength(1);
    unmount();
    frame(200);
    expect(pending).toHaveLength(0);
    const again = render(<Spinner />);
    expect(pending).toHaveLength(1);
    frame(400);
    expect(turns(again.container)).toEqual(['rotate(180.0deg)']);
    again.unmount();
  });
});
