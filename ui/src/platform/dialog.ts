import { invoke } from './bridge';

// The system's folder chooser; null when the player chose none.
export const pickFolder = (title: string, defaultPath?: string) =>
  invoke<string | null>('framework:dialog|pick_folder', defaultPath === undefined ? { title } : { title, defaultPath });
