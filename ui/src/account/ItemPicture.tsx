import { RemoteImage } from '../community/RemoteImage';
import { itemLayers, runePictureUrl, type RuneCode } from './runeParts';
import './ItemPicture.css';

// The item's parts drawn over one another on the empty vault picture, as a square of `size` px.
export function ItemPicture({ code, size }: { code: RuneCode; size: number }) {
  return (
    <span className="item-picture" style={{ width: size, height: size }} data-code={code}>
      {itemLayers(code).map((layer) => (
        <RemoteImage key={layer} cachedSrc={runePictureUrl(layer)} className="item-picture__layer" />
      ))}
    </span>
  );
}

// A single picture of the item picture root, such as a builder row's or an empty slot's.
export function RunePicture({ path, size, className }: { path: string; size: number; className?: string }) {
  return <RemoteImage cachedSrc={runePictureUrl(path)} className={className} style={{ width: size, height: size }} />;
}
