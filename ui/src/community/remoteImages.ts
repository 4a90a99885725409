import { fetchBytes } from '../platform/http';

// For the whole run: each picture's blob address, and the loads under way, so that one address is
// fetched once however many views ask for it at the same time.
const loaded = new Map<string, string>();
const pending = new Map<string, Promise<string>>();

const TYPES: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  webp: 'image/webp',
  gif: 'image/gif',
  svg: 'image/svg+xml',
};

export function pictureType(url: string): string {
  const path = url.split(/[?#]/, 1)[0]!;
  const extension = path.slice(path.lastIndexOf('.') + 1).toLowerCase();
  return TYPES[extension] ?? 'image/png';
}

export const cachedPicture = (url: string) => loaded.get(url);

async function load(url: string): Promise<string> {
  try {
    const response = await fetchBytes({ method: 'GET', url });
    if (response.status < 200 || response.status > 299) return url;
    const local = URL.createObjectURL(new Blob([response.body as BlobPart], { type: pictureType(url) }));
    loaded.set(url, local);
    return local;
  } catch {
    // Loaded by its address then; what cannot be shown shows the broken-picture sign.
    return url;
  }
}

// The local address of the picture, or its own address when it could not be fetched.
export function loadPicture(url: string): Promise<string> {
  const local = loaded.get(url);
  if (local) return Promise.resolve(local);
  let inFlight = pending.get(url);
  if (!inFlight) {
    inFlight = load(url).finally(() => pending.delete(url));
    pending.set(url, inFlight);
  }
  return inFlight;
}

// For tests: forget every picture.
export function forgetPictures() {
  loaded.clear();
  pending.clear();
}
