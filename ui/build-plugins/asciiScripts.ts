import type { Plugin } from 'vite';

// The page's script holds ASCII alone, each other character written as its escape, which means the same
// in the string, template and pattern literals the built script holds them in. One character outside
// Latin-1 (a dash, an arrow) made the script engine keep the whole script's text at two bytes a
// character instead of one.
export function asciiScripts(): Plugin {
  // Matched without the u flag, a character outside the first plane comes as its two halves.
  const escape = (unit: string) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, '0')}`;
  return {
    name: 'korvash-ascii-scripts',
    apply: 'build',
    generateBundle(_, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type !== 'chunk') continue;
        // An escape would mean something else after a backslash, and in place of a line's end.
        if (/\\[^\x00-\x7f]|[\u2028\u2029]/.test(file.code)) {
          throw new Error(`${file.fileName} holds a character this build cannot write as its escape`);
        }
        file.code = file.code.replace(/[^\x00-\x7f]/g, escape);
      }
    },
  };
}
