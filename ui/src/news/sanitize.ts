import DOMPurify from 'dompurify';

export const LINK_TARGET = '_blank';
export const LINK_REL = 'noreferrer noopener nofollow';
// Where a picture of the text keeps its address until it has been read through the framework: the page
// itself reaches no network address, so an <img src="https://…"> would never show.
export const REMOTE_SRC = 'data-remote-src';

const isWebAddress = (value: string) => /^https?:\/\//i.test(value.trim());

// Every element that can carry a link target (links, areas, forms) opens outside the launcher, with
// nothing of the launcher passed along.
DOMPurify.addHook('afterSanitizeAttributes', (node) => {
  if ('target' in node) {
    node.setAttribute('target', LINK_TARGET);
    node.setAttribute('rel', LINK_REL);
  }
  if (node.tagName === 'IMG') {
    node.removeAttribute(REMOTE_SRC);
    const src = node.getAttribute('src');
    if (src && isWebAddress(src)) {
      node.setAttribute(REMOTE_SRC, src.trim());
      node.removeAttribute('src');
    }
  }
});

// The sanitiser's default rules: scripts, event-handler attributes and script addresses are removed.
export function sanitizeHtml(dirty: string): string {
  return DOMPurify.sanitize(dirty);
}
