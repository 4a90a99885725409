// The first call of a burst runs at once; later calls within the window collapse into the last one,
// which runs when the window ends.
export function throttle<T>(apply: (value: T) => void, windowMs: number): (value: T) => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pending: { value: T } | undefined;
  const close = () => {
    timer = undefined;
    if (!pending) return;
    const { value } = pending;
    pending = undefined;
    apply(value);
    timer = setTimeout(close, windowMs);
  };
  return (value) => {
    if (timer) {
      pending = { value };
      return;
    }
    apply(value);
    timer = setTimeout(close, windowMs);
  };
}
