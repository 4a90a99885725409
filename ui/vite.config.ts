import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import { asciiScripts } from './build-plugins/asciiScripts';
import { asyncEntryScript } from './build-plugins/asyncEntryScript';
import { interFont } from './build-plugins/interFont';

export default defineConfig({
  // Absolute asset paths: the program serves the page at korvash://app/ for every route, so a page
  // reloaded at /k7/stable must still find /assets/.
  base: '/',
  plugins: [react(), interFont(), asyncEntryScript(), asciiScripts()],
  // Pictures stay files of their own rather than data inside the script and style sheet. The styles of
  // every page are one sheet, read at the start, even for the pages whose script is read when they first
  // open: their rules then stand in one order, whatever order the player opens the pages in.
  build: { assetsInlineLimit: 0, cssCodeSplit: false },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
  },
});
