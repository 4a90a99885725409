import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

// Stores the Inter font of the inter-ui package under /fonts/Inter/ and links the page to it: its style
// sheet, with the font files beside it rather than in the package's folder with blanks in its name.
function interFont(): Plugin {
  const packageDir = dirname(createRequire(import.meta.url).resolve('inter-ui/package.json'));
  const fontDir = join(packageDir, 'Inter (web)');
  return {
    name: 'korvash-inter-font',
    apply: 'build',
    transformIndexHtml: () => [
      { tag: 'link', attrs: { rel: 'stylesheet', href: '/fonts/Inter/inter.css' }, injectTo: 'head' },
    ],
    generateBundle() {
      const styleSheet = readFileSync(join(packageDir, 'inter.css'), 'utf8').replaceAll('url("Inter (web)/', 'url("');
      this.emitFile({ type: 'asset', fileName: 'fonts/Inter/inter.css', source: styleSheet });
      for (const file of readdirSync(fontDir)) {
        this.emitFile({ type: 'asset', fileName: `fonts/Inter/${file}`, source: readFileSync(join(fontDir, file)) });
      }
    },
  };
}

// The page's script runs once it has arrived, without holding back the end of the document: the
// document ends at once, so the overlay of its markup is drawn while the script is still read.
function asyncEntryScript(): Plugin {
  return {
    name: 'korvash-async-entry-script',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler: (html) => {
        const entry = '<script type="module" crossorigin';
        if (!html.includes(entry)) throw new Error(`index.html holds no ${entry}> to load async`);
        return html.replace(entry, '<script type="module" async crossorigin');
      },
    },
  };
}

export default defineConfig({
  // Absolute asset paths: the program serves the page at korvash://app/ for every route, so a page
  // reloaded at /k7/stable must still find /assets/.
  base: '/',
  plugins: [react(), interFont(), asyncEntryScript()],
  // Pictures stay files of their own rather than data inside the script and style sheet.
  build: { assetsInlineLimit: 0 },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setup.ts'],
  },
});
