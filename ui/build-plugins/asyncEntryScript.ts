import type { Plugin } from 'vite';

// The page's script runs once it has arrived, without holding back the end of the document: the
// document ends at once, so the overlay of its markup is drawn while the script is still read.
export function asyncEntryScript(): Plugin {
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
