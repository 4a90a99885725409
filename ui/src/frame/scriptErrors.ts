import { logError, serialise } from '../platform/log';

// Script errors outside rendering are only logged; an event's fields are not its own, so they are named.
export function logScriptErrors(): void {
  window.addEventListener('error', ({ type, message, filename, lineno, colno, error }) =>
    logError(serialise({ type, message, filename, lineno, colno, error })),
  );
}
