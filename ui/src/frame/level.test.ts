import { describe, expect, it } from 'vitest';
import { levelOf, levelTooltip, ringDash } from './level';

describe('levelOf', () => {
  it.each([
    { exp: 0, level: 1, lower: 0, upper: 27, progress: 0 },
    { exp: 26, level: 1, lower: 0, upper: 27, progress: (26 / 27) * 100 },
    { exp: 27, level: 2, lower: 27, upper: 216, progress: 0 },
    { exp: 100, level: 2, lower: 27, upper: 216, progress: (73 / 189) * 100 },
    { exp: 215, level: 2, lower: 27, upper: 216, progress: (188 / 189) * 100 },
    { exp: 216, level: 3, lower: 216, upper: 729, progress: 0 },
    { exp: 728, level: 3, lower: 216, upper: 729, progress: (512 / 513) * 100 },
    { exp: 729, level: 4, lower: 729, upper: 1728, progress: 0 },
    { exp: 3000 ** 3 - 1, level: 1000, lower: 2997 ** 3, upper: 3000 ** 3, progress: ((3000 ** 3 - 1 - 2997 ** 3) / (3000 ** 3 - 2997 ** 3)) * 100 },
    { exp: 3000 ** 3, level: 1001, lower: 3000 ** 3, upper: 3003 ** 3, progress: 0 },
    // The floating cube root of this one rounds up to 131502, a level too many.
    { exp: 131502 ** 3 - 1, level: 43834, lower: 131499 ** 3, upper: 131502 ** 3, progress: ((131502 ** 3 - 1 - 131499 ** 3) / (131502 ** 3 - 131499 ** 3)) * 100 },
  ])('exp $exp is level $level', ({ exp, ...expected }) => {
    const found = levelOf(exp);
    expect({ ...found, progress: undefined }).toStrictEqual({ ...expected, progress: undefined });
    expect(found.progress).toBeCloseTo(expected.progress, 9);
  });

  it.each([
    { exp: 0, text: 'Level 1 — 0 / 27 XP' },
    { exp: 27, text: 'Level 2 — 27 / 216 XP' },
    { exp: 12345, text: `Level 8 — ${(12345).toLocaleString()} / ${(13824).toLocaleString()} XP` },
  ])('the avatar tooltip for exp $exp reads $text', ({ exp, text }) => {
    expect(levelTooltip(exp)).toBe(text);
  });
});

describe('ringDash', () => {
  const length = 2 * Math.PI * 19.5;
  it.each([
    { progress: 0, offset: length },
    { progress: 25, offset: length * 0.75 },
    { progress: 100, offset: 0 },
    { progress: 120, offset: 0 },
  ])('fills the ring to $progress %', ({ progress, offset }) => {
    const dash = ringDash(progress);
    expect(dash.dashoffset).toBeCloseTo(offset, 9);
    expect(dash.dasharray).toBe(`${length} ${length}`);
  });
});
