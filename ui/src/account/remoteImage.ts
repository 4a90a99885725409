import { fetchBytes } from '../platform/http';

// Pictures of the community service, read through the framework and shown from local object addresses.
// Each address is read once for the whole run, however many views ask for it at the same time.
const loaded = new Map<string, string>();
const pending = new Map<string, Promise<string>>();

const pictureTypes: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  webp: 'image/webp',
  gif: 'image/gif',
  svg: 'image/svg+xml',
};

function pictureType(url: string): string {
  const path = url.replace(/[?#].*/, '');
  const extension = path.slice(path.lastIndexOf('.') + 1).toLowerCase();
  return pictureTypes[extension] ?? 'image/png';
}

export function cachedPicture(url: string): string | undefined {
  return loaded.get(url);
}

// The local address of the picture; its own address, uncached, when it cannot be read.
export function loadPicture(url: string): Promise<string> {
  const known = loaded.get(url);
  if (known) return Promise.resolve(known);
  let load = pending.get(url);
  if (!load) {
    load = readPicture(url).finally(() => pending.delete(url));
    pending.set(url, load);
  }
  return load;
}

async function readPicture(url: string): Promise<string> {
  try {
    const response = await fetchBytes({ method: 'GET', url });
    if (response.status < 200 || response.status > 299) return url;
    const local = URL.createObjectURL(new Blob([response.body as BlobPart], { type: pictureType(url) }));
    loaded.set(url, local);
    return local;
  } catch {
    return url;
  }
}
