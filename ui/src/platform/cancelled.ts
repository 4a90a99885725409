const CANCELLED = 'CANCELLED';

// The core rejects a cancelled operation with exactly this text; anything else is a real failure.
export function isCancelled(error: unknown): boolean {
  return error === CANCELLED;
}
