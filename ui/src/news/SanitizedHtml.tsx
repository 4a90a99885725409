import { useLayoutEffect, useMemo, useRef, type MouseEvent } from 'react';
import { writeLog } from '../platform/log';
import { openExternal } from '../platform/shell';
import { loadPicture } from '../community/remoteImages';
import { REMOTE_SRC, sanitizeHtml } from './sanitize';

const XLINK = 'http://www.w3.org/1999/xlink';

// The address a link leads to, read from its attribute: an SVG link's `href` is no text, and may be an
// xlink one.
function linkAddress(link: Element): string | null {
  const href = link.getAttribute('href') ?? link.getAttributeNS(XLINK, 'href');
  if (href === null) return null;
  try {
    return new URL(href, link.baseURI).href;
  } catch {
    return null;
  }
}

function openOutside(event: MouseEvent<HTMLElement>) {
  const link = (event.target as Element).closest('a, area');
  if (!link || !event.currentTarget.contains(link)) return;
  const address = linkAddress(link);
  if (address === null) return;
  event.preventDefault();
  openExternal(address).catch((failure: unknown) =>
    writeLog('warn', `Could not open ${address}: ${String(failure)}`).catch(() => {}),
  );
}

// HTML of the community service, shown with nothing in it that runs; its links open in the system's
// browser and its pictures are read through the framework.
export function SanitizedHtml({ dirtyHTML, className }: { dirtyHTML: string; className?: string }) {
  const view = useRef<HTMLDivElement>(null);
  const html = useMemo(() => ({ __html: sanitizeHtml(dirtyHTML) }), [dirtyHTML]);

  useLayoutEffect(() => {
    for (const picture of view.current?.querySelectorAll<HTMLImageElement>(`img[${REMOTE_SRC}]`) ?? []) {
      void loadPicture(picture.getAttribute(REMOTE_SRC)!).then((src) => {
        if (picture.isConnected) picture.src = src;
      });
    }
  }, [html]);

  return <div ref={view} className={className} dangerouslySetInnerHTML={html} onClick={openOutside} />;
}
