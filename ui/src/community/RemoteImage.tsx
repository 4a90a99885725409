import { useEffect, useState, type CSSProperties, type MouseEventHandler } from 'react';
import { Spinner } from '../components/Spinner';
import { cachedPicture, loadPicture } from './remoteImages';
import './remoteImage.css';

interface RemoteImageProps {
  cachedSrc?: string | null;
  fallbackSrc?: string | null;
  className?: string;
  alt?: string;
  style?: CSSProperties;
  draggable?: boolean;
  onClick?: MouseEventHandler<HTMLElement>;
}

// A picture of the community service, read through the framework's HTTP rather than by the page.
export function RemoteImage({ cachedSrc, fallbackSrc, className, alt = '', style, draggable, onClick }: RemoteImageProps) {
  // The answer is kept with the address it is for, so an answer for an address no longer shown is dropped.
  const [answer, setAnswer] = useState<{ for: string; src: string } | null>(null);
  const known = cachedSrc ? cachedPicture(cachedSrc) : undefined;

  useEffect(() => {
    if (!cachedSrc || known) return;
    let shown = true;
    void loadPicture(cachedSrc).then((src) => shown && setAnswer({ for: cachedSrc, src }));
    return () => {
      shown = false;
    };
  }, [cachedSrc, known]);

  const src = cachedSrc ? (known ?? (answer?.for === cachedSrc ? answer.src : undefined)) : fallbackSrc;
  if (cachedSrc && !src) {
    return (
      <span className={`remote-image__loading ${className ?? ''}`} style={style} onClick={onClick}>
        <Spinner size={24} color="rgba(255, 255, 255, 0.3)" />
      </span>
    );
  }
  if (!src) return null;
  return <img className={className} src={src} alt={alt} style={style} draggable={draggable} onClick={onClick} />;
}
