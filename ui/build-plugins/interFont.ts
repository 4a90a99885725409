import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import type { Plugin } from 'vite';

// Stores the Inter font of the inter-ui package under /fonts/Inter/ and links the page to it: one style
// sheet with the font files beside it, rather than in the package's folders with blanks in their names.
// Each face comes twice: the package's Latin files for the characters they hold, a quarter of the full
// files' size, and the full files for any other character. A file is loaded only once the page shows
// one of its characters, so a page in Latin letters holds the small files alone. WebKit reads WOFF 2,
// so the package's older WOFF files stay out of the program.
export function interFont(): Plugin {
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
