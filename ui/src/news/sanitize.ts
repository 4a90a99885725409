import DOMPurify from 'dompurify';

export const LINK_TARGET = '_blank';
export const LINK_REL = 'noreferrer noopener nofollow';
// Where a picture of the text keeps its address until it has been read through the framework: the page
// itself reaches no network address, so an <img src="https://…"> would never show.
export const REMOTE_SRC = 'data-remote-src';

// The web address a picture's `src` names, read as the browser reads it (so "HTTPS:\\host/x" or one with a
// tab inside counts too); none for a relative or non-web one, which stays with the page.
function webAddressOf(src: string): string | null {
  try {
    const url = new URL(src);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

// Every element that can carry a link target (links, areas, forms) opens outside the launcher, with
// nothing of the launcher passed along.
DOMPurify.addHook('afterSanitizeAttributes', (node) => {
  if ('target' in node) {
    node.setAttribute('target', LINK_TARGET);
    node.setAttribute('rel', LINK_REL);
  }
  if (node.tagName === 'IMG') {
    node.removeAttribute(REMOTE_SRC);
    const remote = webAddressOf(node.getAttribute('src') ?? '');
    if (remote) {
      node.setAttribute(REMOTE_SRC, remote);
      // A candidate of srcset would win over the bytes read through the framework.
      for (const name of ['src', 'srcset', 'sizes']) node.removeAttribute(name);
    }
  }
});

// Beyond the default rules (scripts, event handlers, script addresses): nothing that styles, links in
// or submits, so the service's HTML keeps to its box and to the launcher's own looks.
const FORBID_TAGS = ['style', 'link', 'meta', 'base', 'form', 'input'];
const FORBID_ATTR = ['style', 'class'];

export function sanitizeHtml(dirty: string): string {
  return DOMPurify.sanitize(dirty, { FORBID_TAGS, FORBID_ATTR });
}
