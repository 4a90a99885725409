import { cleanup } from '@testing-library/react';
import { afterEach, vi } from 'vitest';

// Each test starts with an empty document and the console and other spied objects as they were.
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});
