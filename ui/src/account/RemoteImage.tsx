import { useEffect, useState, type CSSProperties, type MouseEventHandler } from 'react';
import { Spinner } from '../dialogs/Spinner';
import { cachedPicture, loadPicture } from './remoteImage';

interface RemoteImageProps {
  cachedSrc?: string;
  fallbackSrc?: string;
  className?: string;
  alt?: string;
  style?: CSSProperties;
  onClick?: MouseEventHandler<HTMLElement>;
}

const centred: CSSProperties = { display: 'flex', alignItems: 'center', justifyContent: 'center' };

// A picture of the community service: a spinner in its box until its bytes are read.
export function RemoteImage({ cachedSrc, fallbackSrc, className, alt = '', style, onClick }: RemoteImageProps) {
  // The answer of the last load; one for an address no longer shown is not used.
  const [answer, setAnswer] = useState<{ url: string; src: string } | null>(null);
  const src = cachedSrc && (cachedPicture(cachedSrc) ?? (answer?.url === cachedSrc ? answer.src : undefined));

  useEffect(() => {
    if (!cachedSrc || cachedPicture(cachedSrc)) return;
    let current = true;
    void loadPicture(cachedSrc).then((local) => current && setAnswer({ url: cachedSrc, src: local }));
    return () => void (current = false);
  }, [cachedSrc]);

  const shownSrc = cachedSrc ? src : fallbackSrc;
  if (cachedSrc && !src) {
    return (
      <span className={className} style={{ ...style, ...centred }} onClick={onClick}>
        <Spinner size={24} color="rgba(255, 255, 255, 0.3)" />
      </span>
    );
  }
  return shownSrc ? <img src={shownSrc} className={className} alt={alt} style={style} onClick={onClick} /> : null;
}
