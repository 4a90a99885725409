import { useEffect, useState, type CSSProperties, type MouseEventHandler } from 'react';
import { Spinner } from '../dialogs/Spinner';
import { cachedPicture, loadPicture } from './remoteImages';
import './remoteImage.css';

interface RemoteImageProps {
  // A picture of the community web service, read through the framework; none shows `fallbackSrc`.
  cachedSrc?: string | null;
  fallbackSrc?: string;
  className?: string;
  alt?: string;
  style?: CSSProperties;
  draggable?: boolean;
  onClick?: MouseEventHandler<HTMLImageElement>;
}

export function RemoteImage({ cachedSrc, fallbackSrc, className, alt = '', style, draggable, onClick }: RemoteImageProps) {
  const [shown, setShown] = useState(() => ({ for: cachedSrc, src: cachedSrc ? cachedPicture(cachedSrc) : undefined }));
  useEffect(() => {
    if (!cachedSrc) return;
    let current = true;
    const cached = cachedPicture(cachedSrc);
    if (cached) setShown({ for: cachedSrc, src: cached });
    else void loadPicture(cachedSrc).then((src) => current && setShown({ for: cachedSrc, src }));
    // An answer for an address the view no longer shows is dropped.
    return () => {
      current = false;
    };
  }, [cachedSrc]);

  const src = !cachedSrc ? fallbackSrc : shown.for === cachedSrc ? shown.src : cachedPicture(cachedSrc);
  if (cachedSrc && !src) {
    return (
      <span className={`remote-image__loading ${className ?? ''}`} style={style}>
        <Spinner size={24} color="rgba(255, 255, 255, 0.3)" />
      </span>
    );
  }
  if (!src) return null;
  return <img className={className} src={src} alt={alt} style={style} draggable={draggable} onClick={onClick} />;
}
