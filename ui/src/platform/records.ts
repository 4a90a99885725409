// The records the core's commands take and answer, with their JSON keys as the core writes them.

// The game's name that every edition command takes as `appName`.
export const APP_NAME = 'Korvash';

export interface PatchResult {
  repaired: string[];
  skipped: string[];
}

export interface ProgressInfo {
  state: 'checking' | 'downloading' | 'installing' | 'verifying';
  total: number;
  current: number;
}

export interface InstalledModFile {
  filename: string;
  hash: string;
  type: string;
  enabled: boolean;
  size: number;
  modified: boolean;
}

export interface InstalledMod {
  id: string;
  apiModId: number | null;
  name: string;
  author: string;
  installedVersion: string;
  installedVersionId: number | null;
  enabled: boolean;
  loadOrder: number;
  files: InstalledModFile[];
  isCustom: boolean;
  isMap: boolean;
  installedAt: string;
}

export interface ModManifest {
  version: number;
  mods: InstalledMod[];
  ignoredFiles: string[];
}

export interface ExtractedFile {
  filename: string;
  file_type: 'k7z' | 'xml' | 'other';
  size: number;
}

export interface ScannedModFile {
  filename: string;
  hash: string;
  size: number;
}

export type UnknownModFile = ScannedModFile;
