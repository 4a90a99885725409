import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Button, ButtonColor, fillClip } from './Button';

// Plays the window's layout: the button measures `width` pixels until a resize says otherwise.
function layOutButtons(width: number) {
  const observers: ResizeObserverCallback[] = [];
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width } as DOMRect);
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(callback: ResizeObserverCallback) {
        observers.push(callback);
      }
      observe() {}
      disconnect() {}
    },
  );
  return (resized: number) =>
    observers.forEach((callback) =>
      callback([{ contentRect: { width: resized } } as ResizeObserverEntry], {} as ResizeObserver),
    );
}

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('Button', () => {
  it.each<[number | undefined, string]>([
    [undefined, 'inset(0 0 0 0)'],
    [0, 'inset(0 0 0 0)'],
    [40, 'inset(0 60% 0 0)'],
    [100, 'inset(0 0% 0 0)'],
    [140, 'inset(0 0% 0 0)'],
    [-5, 'inset(0 100% 0 0)'],
  ])('progress %s clips the coloured layer to %s', (progress, clip) => {
    expect(fillClip(progress)).toBe(clip);
  });

  it.each<[number | undefined, number, string]>([
    [undefined, 276, 'inset(0 0 0 0)'],
    [0, 276, 'inset(0 0 0 0)'],
    [40, 276, 'inset(0 166px 0 0)'],
    [50.1, 276, 'inset(0 138px 0 0)'],
    [50.2, 276, 'inset(0 137px 0 0)'],
    [100, 276, 'inset(0 0px 0 0)'],
    [140, 276, 'inset(0 0px 0 0)'],
    [-5, 276.5, 'inset(0 277px 0 0)'],
  ])('progress %s on a button %s px wide clips at the whole pixel: %s', (progress, width, clip) => {
    expect(fillClip(progress, width)).toBe(clip);
  });

  it('shows its colour over the left 40 % at progress 40, over the dark base', () => {
    render(
      <Button colour={ButtonColor.GREEN} progress={40}>
        Play
      </Button>,
    );
    const button = screen.getByRole('button', { name: 'Play' });
    const [base, fill] = button.children as unknown as HTMLElement[];
    expect(base!.className).toContain('button__base');
    expect(fill!.className).toContain('button__fill--green');
    expect(fill!.style.clipPath).toBe('inset(0 60% 0 0)');
  });

  it('leaves the clip alone for steps that move its edge less than a pixel, and follows a resize', async () => {
    const resize = layOutButtons(276);
    const face = (progress: number) => (
      <Button colour={ButtonColor.YELLOW} progress={progress}>
        50%
      </Button>
    );
    const { rerender } = render(face(50));
    const fill = screen.getByRole('button').children[1] as HTMLElement;
    expect(fill.style.clipPath).toBe('inset(0 138px 0 0)');

    const changes: MutationRecord[] = [];
    const watcher = new MutationObserver((records) => changes.push(...records));
    watcher.observe(fill, { attributes: true });
    rerender(face(50.1));
    rerender(face(50.15));
    await Promise.resolve();
    expect(changes).toStrictEqual([]);

    rerender(face(50.2));
    expect(fill.style.clipPath).toBe('inset(0 137px 0 0)');
    act(() => resize(400));
    expect(fill.style.clipPath).toBe('inset(0 199px 0 0)');
    watcher.disconnect();
  });
});
