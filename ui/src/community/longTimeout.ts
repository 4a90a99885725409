// A browser timer with a delay above this fires at once, so longer waits are chained.
export const MAX_TIMER_DELAY = 2 ** 31 - 1;

// Runs `run` once `delay` ms have passed, however long that is; answers the cancel function.
export function setLongTimeout(run: () => void, delay: number): () => void {
  const deadline = Date.now() + delay;
  let handle: ReturnType<typeof setTimeout>;
  const wait = (remaining: number) => {
    handle = setTimeout(() => {
      const left = deadline - Date.now();
      if (left > 0) wait(left);
      else run();
    }, Math.min(remaining, MAX_TIMER_DELAY));
  };
  wait(delay);
  return () => clearTimeout(handle);
}
