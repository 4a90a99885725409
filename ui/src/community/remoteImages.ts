import { fetchBytes } from '../platform/http';

// For the whole run: each picture's address to the blob: address of its bytes, and the loads under way,
// so that an address is fetched once however many views ask for it together.
const loaded = new Map<string, string>();
const pending = new Map<string, Promise<string>>();

const TYPES: Record<string, string> = {
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  webp: 'image/webp',
  gif: 'image/gif',
  svg: 'image/svg+xml',
};

// By the last extension of the address's path; whatever else is taken for PNG.
export function pictureType(url: string): string {
  const path = url.split(/[?#]/, 1)[0]!;
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  return (dot >= 0 && TYPES[name.slice(dot + 1).toLowerCase()]) || 'image/png';
}

export const cachedPicture = (url: string): string | undefined => loaded.get(url);

async function load(url: string): Promise<string> {
  try {
    const response = await fetchBytes({ method: 'GET', url });
    if (response.status < 200 || response.status > 299) return url;
    const local = URL.createObjectURL(new Blob([response.body as BlobPart], { type: pictureType(url) }));
    loaded.set(url, local);
    return local;
  } catch {
    // The picture is then asked for by its own address, which shows the browser's broken picture.
    return url;
  }
}

// Answers the address to show for the picture at `url`: a blob: address of its bytes once read through
// the framework, else `url` itself (uncached, so a later view tries again).
export function loadPicture(url: string): Promise<string> {
  const cached = loaded.get(url);
  if (cached) return Promise.resolve(cached);
  let answer = pending.get(url);
  if (!answer) {
    answer = load(url).finally(() => pending.delete(url));
    pending.set(url, answer);
  }
  return answer;
}

// Tests start from an empty cache.
export function forgetPictures(): void {
  for (const local of loaded.values()) URL.revokeObjectURL(local);
  loaded.clear();
  pending.clear();
}
