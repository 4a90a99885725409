// Levels are cubes apart: level L spans from ((L - 1) * 3)^3 up to (L * 3)^3 experience.

export interface Level {
  level: number;
  lower: number;
  upper: number;
  // 0 to 100.
  progress: number;
}

// floor(cbrt(n)) exactly: the floating root can land just under a whole cube root, e.g. cbrt(729).
function integerCubeRoot(n: number): number {
  let root = Math.floor(Math.cbrt(n));
  while ((root + 1) ** 3 <= n) root += 1;
  while (root ** 3 > n) root -= 1;
  return root;
}

export function levelOf(exp: number): Level {
  const points = Math.max(0, Math.floor(exp));
  const level = Math.floor(integerCubeRoot(points) / 3) + 1;
  const lower = ((level - 1) * 3) ** 3;
  const upper = (level * 3) ** 3;
  return { level, lower, upper, progress: ((points - lower) / (upper - lower)) * 100 };
}

// The avatar's tooltip; numbers grouped as the player's locale writes them.
export function levelTooltip(exp: number): string {
  const { level, upper } = levelOf(exp);
  return `Level ${level} — ${exp.toLocaleString()} / ${upper.toLocaleString()} XP`;
}

export const RING_SIZE = 42;
export const RING_STROKE = 3;
export const RING_RADIUS = 19.5;
const RING_LENGTH = 2 * Math.PI * RING_RADIUS;

// The dash of the level ring: filled to `progress` percent of its length, the rest a gap.
export function ringDash(progress: number): { dasharray: string; dashoffset: number } {
  const filled = Math.min(100, Math.max(0, progress)) / 100;
  return { dasharray: `${RING_LENGTH} ${RING_LENGTH}`, dashoffset: RING_LENGTH * (1 - filled) };
}
