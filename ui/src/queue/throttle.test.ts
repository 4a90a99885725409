import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { throttle } from './throttle';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('throttle', () => {
  it('applies the first call at once and the last of a burst at the end of its window', () => {
    const applied: number[] = [];
    const apply = throttle((value: number) => applied.push(value), 25);
    apply(1);
    apply(2);
    apply(3);
    expect(applied).toStrictEqual([1]);
    vi.advanceTimersByTime(25);
    expect(applied).toStrictEqual([1, 3]);
    // The trailing call opened a window of its own.
    apply(4);
    vi.advanceTimersByTime(24);
    expect(applied).toStrictEqual([1, 3]);
    vi.advanceTimersByTime(1);
    expect(applied).toStrictEqual([1, 3, 4]);
    vi.advanceTimersByTime(100);
    apply(5);
    expect(applied).toStrictEqual([1, 3, 4, 5]);
  });
});
