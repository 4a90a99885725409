import { invoke } from './bridge';

// The framework keeps these in the user's protected secret store, never in the page's storage.
export function getSecret(key: string): Promise<string | null> {
  return invoke<string | null>('framework:secrets|get', { key });
}

export async function setSecret(key: string, value: string): Promise<void> {
  await invoke('framework:secrets|set', { key, value });
}

export async function deleteSecret(key: string): Promise<void> {
  await invoke('framework:secrets|delete', { key });
}
