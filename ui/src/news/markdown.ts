import { marked } from 'marked';

// GitHub-flavoured Markdown; a single line break inside a paragraph stays part of the paragraph.
export function markdownToHtml(text: string): string {
  return marked.parse(text, { gfm: true, breaks: false, async: false });
}
