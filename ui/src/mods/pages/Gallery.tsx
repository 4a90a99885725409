import { useRef, useState, type MouseEvent } from 'react';
import type { CatalogueModImage } from '../browse/modDetailQuery';
import { RemoteImage } from '../../community/RemoteImage';
import { pictureUrl } from '../browse/modLinks';

const DRAG_SPEED = 1.5;
const DRAG_THRESHOLD_PX = 3;

export const inDisplayOrder = (images: readonly CatalogueModImage[]) =>
  [...images].sort((a, b) => a.displayOrder - b.displayOrder);

// The mod's pictures side by side, scrolled by dragging; a click that was no drag shows one enlarged.
export function Gallery({ name, images }: { name: string; images: readonly CatalogueModImage[] }) {
  const stripRef = useRef<HTMLDivElement>(null);
  const press = useRef<{ x: number; scrollLeft: number } | null>(null);
  const dragged = useRef(false);
  const [enlarged, setEnlarged] = useState<string | null>(null);
  const [grabbing, setGrabbing] = useState(false);

  const start = (event: MouseEvent) => {
    press.current = { x: event.clientX, scrollLeft: stripRef.current?.scrollLeft ?? 0 };
    dragged.current = false;
    setGrabbing(true);
  };
  const move = (event: MouseEvent) => {
    const strip = stripRef.current;
    if (!press.current || !strip) return;
    const moved = event.clientX - press.current.x;
    if (Math.abs(moved) > DRAG_THRESHOLD_PX) dragged.current = true;
    strip.scrollLeft = press.current.scrollLeft - moved * DRAG_SPEED;
  };
  const end = () => {
    press.current = null;
    setGrabbing(false);
  };

  return (
    <>
      <div
        ref={stripRef}
        className="mod-gallery"
        style={{ cursor: grabbing ? 'grabbing' : 'grab' }}
        onMouseDown={start}
        onMouseMove={move}
        onMouseUp={end}
        onMouseLeave={end}
      >
        {inDisplayOrder(images).map((image) => (
          <RemoteImage
            key={image.id}
            className="mod-gallery__image"
            cachedSrc={pictureUrl(image.imageUrl)}
            alt={`${name} screenshot`}
            draggable={false}
            onClick={() => !dragged.current && setEnlarged(image.imageUrl)}
          />
        ))}
      </div>
      {enlarged && (
        <div className="mod-gallery__enlarged">
          <RemoteImage cachedSrc={pictureUrl(enlarged)} alt="Mod screenshot" onClick={() => setEnlarged(null)} />
        </div>
      )}
    </>
  );
}
