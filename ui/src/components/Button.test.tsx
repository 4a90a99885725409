/// <reference types="node" />
import { readFileSync } from 'node:fs';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { Button, ButtonColor, fillEdge } from './Button';
import { clipOf, ease } from './easedClip';

// The button as the page draws it: with the launcher's palette and the button's own style sheet.
beforeAll(() => {
  const style = document.createElement('style');
  const sheet = (path: string) => readFileSync(new URL(path, import.meta.url), 'utf8');
  style.textContent = sheet('../styles/theme.css') + sheet('./Button.css');
  document.head.append(style);
});

const layers = (button: HTMLElement) => {
  const [base, fill] = button.children as unknown as [HTMLElement, HTMLElement];
  return { base: getComputedStyle(base), fill: getComputedStyle(fill), button: getComputedStyle(button) };
};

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

// Frames run when the test says: each `frame(now)` runs the callbacks asked for since the last one.
const pending: FrameRequestCallback[] = [];
const frame = (now: number) => pending.splice(0).forEach((callback) => callback(now));
beforeEach(() => {
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => pending.push(callback));
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('Button', () => {
  it.each<[number | undefined, string]>([
    [undefined, 'inset(0 0% 0 0)'],
    [0, 'inset(0 0% 0 0)'],
    [40, 'inset(0 60% 0 0)'],
    [100, 'inset(0 0% 0 0)'],
    [140, 'inset(0 0% 0 0)'],
    [-5, 'inset(0 100% 0 0)'],
  ])('progress %s clips the coloured layer to %s', (progress, clip) => {
    expect(clipOf(fillEdge(progress))).toBe(clip);
  });

  it.each<[number | undefined, number, string]>([
    [undefined, 276, 'inset(0 0% 0 0)'],
    [0, 276, 'inset(0 0% 0 0)'],
    [40, 276, 'inset(0 166px 0 0)'],
    [50.1, 276, 'inset(0 138px 0 0)'],
    [50.2, 276, 'inset(0 137px 0 0)'],
    [100, 276, 'inset(0 0px 0 0)'],
    [140, 276, 'inset(0 0px 0 0)'],
    [-5, 276.5, 'inset(0 277px 0 0)'],
  ])('progress %s on a button %s px wide clips at the whole pixel: %s', (progress, width, clip) => {
    expect(clipOf(fillEdge(progress, width))).toBe(clip);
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

  it.each<[string, ButtonColor | undefined, string, string]>([
    ['green', ButtonColor.GREEN, '#46E74F', '#003C03'],
    ['blue, the default', undefined, '#2ED9FF', '#002A3D'],
    ['blue', ButtonColor.BLUE, '#2ED9FF', '#002A3D'],
    ['yellow', ButtonColor.YELLOW, '#FFB800', '#351A00'],
    ['gray', ButtonColor.GRAY, '#E6E6E6', '#737373'],
    ['red', ButtonColor.RED, '#F32B37', '#FFF'],
  ])('%s draws its colour and text over the dark base with white text', (_name, colour, background, text) => {
    render(<Button colour={colour}>Go</Button>);
    const { base, fill } = layers(screen.getByRole('button'));
    const colours = (layer: CSSStyleDeclaration) => [layer.backgroundColor, layer.color].map((c) => c.toUpperCase());
    expect(colours(fill)).toStrictEqual([background, text]);
    expect(colours(base)).toStrictEqual(['#0C0C0C', '#FFFFFF']);
  });

  it.each([
    { form: 'plain', compact: false, fontSize: '14px', padding: '15px' },
    { form: 'compact', compact: true, fontSize: '12px', padding: '8px 12px' },
  ])('the $form form: bold upper-case $fontSize text, $padding margins, 10-px gaps, radius 8', (form) => {
    render(<Button compact={form.compact}>Go</Button>);
    const { button, base, fill } = layers(screen.getByRole('button'));
    expect(button.fontSize).toBe(form.fontSize);
    expect([button.fontWeight, button.textTransform, button.borderRadius]).toStrictEqual(['700', 'uppercase', '8px']);
    for (const layer of [base, fill]) {
      expect(layer.padding).toBe(form.padding);
      expect(layer.gap).toBe('10px');
      expect([layer.justifyContent, layer.alignItems]).toStrictEqual(['center', 'center']);
    }
  });

  it.each([
    { state: 'enabled', disabled: false, opacity: '1', clicks: 1 },
    { state: 'disabled', disabled: true, opacity: '0.4', clicks: 0 },
  ])('$state: drawn at opacity $opacity, taking $clicks click', async ({ disabled, opacity, clicks }) => {
    const onClick = vi.fn();
    render(
      <Button disabled={disabled} onClick={onClick}>
        Go
      </Button>,
    );
    const button = screen.getByRole('button');
    expect(layers(button).button.opacity || '1').toBe(opacity);
    await userEvent.click(button, { pointerEventsCheck: 0 });
    expect(onClick).toHaveBeenCalledTimes(clicks);
  });

  it('takes its width, height and style from its properties', () => {
    render(
      <Button width="100%" height={38} style={{ marginTop: 4 }}>
        Go
      </Button>,
    );
    const { style } = screen.getByRole('button');
    expect([style.width, style.height, style.marginTop]).toStrictEqual(['100%', '38px', '4px']);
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
    frame(performance.now() + 300);
    expect(fill.style.clipPath).toBe('inset(0 137px 0 0)');
    act(() => resize(400));
    frame(performance.now() + 300);
    expect(fill.style.clipPath).toBe('inset(0 199px 0 0)');
    watcher.disconnect();
  });

  it.each([
    [0, 0],
    [0.25, 0.4085],
    [0.5, 0.8024],
    [0.75, 0.9604],
    [1, 1],
  ])("eases its clip as CSS's ease does: at %s of the time, %s of the way", (time, way) => {
    expect(ease(time)).toBeCloseTo(way, 3);
  });

  it('moves its clip to a new edge over 0.3 s, from where it stands when the edge moves again', () => {
    layOutButtons(200);
    const face = (progress: number) => <Button progress={progress}>Go</Button>;
    const { rerender } = render(face(50));
    const fill = screen.getByRole('button').children[1] as HTMLElement;
    expect(fill.style.clipPath).toBe('inset(0 100px 0 0)');
    const start = performance.now();
    rerender(face(100));
    frame(start + 150);
    // About half the time (the ease starts a moment after `start`): about 80 % of the way, 20 px left.
    const halfway = Number(fill.style.clipPath.match(/inset\(0 ([\d.]+)px/)![1]);
    expect(halfway).toBeGreaterThan(15);
    expect(halfway).toBeLessThan(22);
    rerender(face(0.5));
    frame(performance.now() + 300);
    expect(fill.style.clipPath).toBe('inset(0 199px 0 0)');
    expect(pending).toHaveLength(1);
    frame(performance.now() + 400);
    expect(pending).toHaveLength(0);
  });
});
