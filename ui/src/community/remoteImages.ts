import { fetchBytes } from '../platform/http';

export const PICTURE_BUDGET_BYTES = 64 * 1024 * 1024;

interface LoadedPicture {
  local: string;
  size: number;
}

// Each picture's address to the blob: address of its bytes, in the order they were last shown (a Map
// keeps insertion order, so the first entry is the least recently shown), and the loads under way, so
// that an address is fetched once however many views ask for it together. The bytes held stay within
// the budget: the least recently shown go first, and are read again when shown again.
const loaded = new Map<string, LoadedPicture>();
const pending = new Map<string, Promise<string>>();
let heldBytes = 0;
let budgetBytes = PICTURE_BUDGET_BYTES;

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

function forget(url: string, picture: LoadedPicture) {
  URL.revokeObjectURL(picture.local);
  loaded.delete(url);
  heldBytes -= picture.size;
}

// The picture is shown now: it moves to the end of the order.
function shown(url: string): string | undefined {
  const picture = loaded.get(url);
  if (!picture) return undefined;
  loaded.delete(url);
  loaded.set(url, picture);
  return picture.local;
}

// The newest picture stays even when it alone is over the budget, since a view is about to show it.
function keep(url: string, picture: LoadedPicture) {
  loaded.set(url, picture);
  heldBytes += picture.size;
  for (const [oldUrl, old] of loaded) {
    if (heldBytes <= budgetBytes || oldUrl === url) break;
    forget(oldUrl, old);
  }
}

export const cachedPicture = (url: string): string | undefined => shown(url);

async function load(url: string): Promise<string> {
  try {
    const response = await fetchBytes({ method: 'GET', url });
    if (response.status < 200 || response.status > 299) return url;
    const local = URL.createObjectURL(new Blob([response.body as BlobPart], { type: pictureType(url) }));
    keep(url, { local, size: response.body.byteLength });
    return local;
  } catch {
    // The picture is then asked for by its own address, which shows the browser's broken picture.
    return url;
  }
}

// Answers the address to show for the picture at `url`: a blob: address of its bytes once read through
// the framework, else `url` itself (uncached, so a later view tries again).
export function loadPicture(url: string): Promise<string> {
  const cached = shown(url);
  if (cached) return Promise.resolve(cached);
  let answer = pending.get(url);
  if (!answer) {
    answer = load(url).finally(() => pending.delete(url));
    pending.set(url, answer);
  }
  return answer;
}

// Tests start from an empty cache, with the default budget or their own.
export function forgetPictures(budget = PICTURE_BUDGET_BYTES): void {
  for (const [url, picture] of loaded) forget(url, picture);
  pending.clear();
  budgetBytes = budget;
}
