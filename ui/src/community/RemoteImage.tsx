import { useEffect, useState, type CSSProperties, type MouseEventHandler } from 'react';
import { Spinner } from '../dialogs/Spinner';
import { cachedPicture, loadPicture } from './remoteImages';

const loadingBox: CSSProperties = { display: 'inline-flex', alignItems: 'center', justifyContent: 'center' };

interface RemoteImageProps {
  cachedSrc?: string | null;
  fallbackSrc?: string | null;
  className?: string;
  alt?: string;
  style?: CSSProperties;
  onClick?: MouseEventHandler<HTMLElement>;
}

// A picture of the community service, read through the framework's HTTP rather than by the page.
export function RemoteImage({ cachedSrc, fallbackSrc, className, alt = '', style, onClick }: RemoteImageProps) {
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
      <span className={className} style={{ ...loadingBox, ...style }} onClick={onClick}>
        <Spinner size={24} color="rgba(255, 255, 255, 0.3)" />
      </span>
    );
  }
  if (!src) return null;
  return <img className={className} src={src} alt={alt} style={style} onClick={onClick} />;
}
