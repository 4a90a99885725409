import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

// Stores the Inter font of the inter-ui package under /fonts/Inter/ and links the page to it: one style
// sheet with the font files beside it, rather than in the package's folders with blanks in their names.
// Each face comes twice: the package's Latin files for the characters they hold, a quarter of the full
// files' size, and the full files for any other character. A face whose characters the page shows is
// loaded alone, so a page in Latin letters holds the small files only. WebKit reads WOFF 2, so the
// package's older WOFF files stay out of the program.
function interFont(): Plugin {
  const packageDir = dirname(createRequire(import.meta.url).resolve('inter-ui/package.json'));
  // What the Latin files hold, read from their character maps (every face of inter-ui 3.19 holds the same).
  const latinRange =
    'U+0020-007E, U+00A0-00FF, U+0131, U+0152-0153, U+02BB-02BC, U+02C6, U+02DA, U+02DC, U+2000-200B, ' +
    'U+2010-2027, U+202F-205F, U+2074, U+20AC, U+2122, U+2191, U+2193, U+2212, U+FEFF';
  // The faces of one of the package's style sheets, each from WOFF 2 alone, in `folder` beside ours.
  const faces = (styleSheet: string, packageFolder: string, folder: string, range?: string) => {
    const source = readFileSync(join(packageDir, styleSheet), 'utf8');
    const rules = source
      .replaceAll(/, url\("[^"]+\.woff\?v=[\d.]+"\) format\("woff"\)/g, '')
      .replaceAll(`url("${packageFolder}/`, `url("${folder}`)
      .replaceAll('font-display: swap;', range ? `font-display: swap;\n  unicode-range: ${range};` : '$&');
    if (/\.woff[?"]/.test(rules) || rules.includes(packageFolder)) {
      throw new Error(`${styleSheet} of inter-ui no longer reads as this build expects`);
    }
    const files = readdirSync(join(packageDir, packageFolder)).filter((file) => file.endsWith('.woff2'));
    return { rules, files: files.map((file) => ({ from: join(packageDir, packageFolder, file), to: folder + file })) };
  };
  return {
    name: 'korvash-inter-font',
    apply: 'build',
    transformIndexHtml: () => [
      { tag: 'link', attrs: { rel: 'stylesheet', href: '/fonts/Inter/inter.css' }, injectTo: 'head' },
    ],
    generateBundle() {
      // Of two faces that hold a character, the one defined later is used.
      const full = faces('inter.css', 'Inter (web)', '');
      const latin = faces('inter-latin.css', 'Inter (web latin)', 'latin/', latinRange);
      this.emitFile({ type: 'asset', fileName: 'fonts/Inter/inter.css', source: `${full.rules}\n${latin.rules}` });
      for (const { from, to } of [...full.files, ...latin.files]) {
        this.emitFile({ type: 'asset', fileName: `fonts/Inter/${to}`, source: readFileSync(from) });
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

// The page's script holds ASCII alone, each other character written as its escape, which means the same
// in the string, template and pattern literals the built script holds them in. One character outside
// Latin-1 (a dash, an arrow) made the script engine keep the whole script's text at two bytes a
// character instead of one.
function asciiScripts(): Plugin {
  // Matched without the u flag, a character outside the first plane comes as its two halves.
  const escape = (unit: string) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, '0')}`;
  return {
    name: 'korvash-ascii-scripts',
    apply: 'build',
    generateBundle(_, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type === 'chunk') file.code = file.code.replace(/[^\x00-\x7f]/g, escape);
      }
    },
  };
}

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
