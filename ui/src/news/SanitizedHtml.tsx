import { useLayoutEffect, useMemo, useRef, type MouseEvent } from 'react';
import { writeLog } from '../platform/log';
import { openExternal } from '../platform/shell';
import { loadPicture } from '../community/remoteImages';
import { REMOTE_SRC, sanitizeHtml } from './sanitize';

function openOutside(event: MouseEvent<HTMLElement>) {
  const link = (event.target as Element).closest<HTMLAnchorElement | HTMLAreaElement>('a[href], area[href]');
  if (!link || !event.currentTarget.contains(link)) return;
  event.preventDefault();
  openExternal(link.href).catch((failure: unknown) =>
    writeLog('warn', `Could not open ${link.href}: ${String(failure)}`).catch(() => {}),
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
