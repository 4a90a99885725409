import { setNonce } from 'get-nonce';

// The program's scheme admits no inline style but that of the nonce it writes into each page it serves.
// The dialogs' scroll lock inserts <style> elements of its own (react-style-singleton), which take the
// nonce handed over here.
export function adoptStyleNonce(page: Document = document) {
  const nonce = page.querySelector<HTMLMetaElement>('meta[name="style-nonce"]')?.content;
  if (nonce) setNonce(nonce);
}
