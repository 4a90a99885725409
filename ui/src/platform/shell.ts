import { invoke } from './bridge';

// Opens the address in the system's browser; the framework refuses addresses that fail its check.
export async function openExternal(url: string): Promise<void> {
  await invoke('framework:shell|open', { path: url });
}
