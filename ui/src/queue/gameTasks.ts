import type { ChannelKey } from '../editions/channels';
import { downloadAndInstall, patchUpdate, uninstall } from '../platform/commands';
import { APP_NAME, type InstalledModFile, type ProfileId } from '../platform/records';
import type { Task } from './taskQueueStore';
import { randomUuid } from './uuid';

interface Handlers {
  onFinish?: () => void;
  onError?: (error: unknown) => void;
  onCancel?: () => void;
}

// A task of an edition of the game.
export interface GameTask extends Task {
  readonly kind: 'install' | 'patch' | 'uninstall';
  taskTag: 'Korvash';
  channel: ChannelKey;
}

export interface InstallTask extends GameTask {
  readonly kind: 'install';
  zipUrl: string;
  sigUrl: string | null;
}

// Updates and repairs alike.
export interface PatchTask extends GameTask {
  readonly kind: 'patch';
  manifestUrl: string;
  repairedFiles: string[];
  skippedFiles: string[];
}

export interface UninstallTask extends GameTask {
  readonly kind: 'uninstall';
  manifestUrl: string;
}

function gameTask(channel: ChannelKey, profile: ProfileId, handlers: Handlers) {
  return { taskUUID: randomUuid(), taskTag: 'Korvash' as const, profile, channel, startedAt: null, ...handlers };
}

export function installTask(
  channel: ChannelKey,
  profile: ProfileId,
  zipUrl: string,
  sigUrl: string | null,
  handlers: Handlers = {},
): InstallTask {
  return {
    ...gameTask(channel, profile, handlers),
    kind: 'install',
    zipUrl,
    sigUrl,
    start: () => downloadAndInstall(APP_NAME, profile, [zipUrl], sigUrl ? [sigUrl] : []).then(() => {}),
  };
}

export function patchTask(channel: ChannelKey, profile: ProfileId, manifestUrl: string, handlers: Handlers = {}): PatchTask {
  const task: PatchTask = {
    ...gameTask(channel, profile, handlers),
    kind: 'patch',
    manifestUrl,
    repairedFiles: [],
    skippedFiles: [],
    start: async () => {
      const { repaired, skipped } = await patchUpdate(APP_NAME, profile, manifestUrl);
      task.repairedFiles = repaired;
      task.skippedFiles = skipped;
    },
  };
  return task;
}

export function uninstallTask(
  channel: ChannelKey,
  profile: ProfileId,
  manifestUrl: string,
  handlers: Handlers = {},
): UninstallTask {
  return {
    ...gameTask(channel, profile, handlers),
    kind: 'uninstall',
    manifestUrl,
    start: () => uninstall(APP_NAME, profile, manifestUrl).then(() => {}),
  };
}

// A mod download and install; the mod pages build its work.
export interface ModInstallTask extends Task {
  readonly kind: 'mod-install';
  taskTag: 'mod';
  modId: number;
  modSlug: string;
  modName: string;
  modAuthor: string;
  modVersion: string;
  modVersionId: number;
  downloadUrl: string;
  fileName: string;
  // The staged files with their hashes, once the package is unpacked.
  extractedFiles: InstalledModFile[];
  // Always `modSlug`: the mod's id in the launcher.
  localModId: string;
  // The folder the package is downloaded and unpacked in, apart from any installed version's.
  stagingId: string;
}

export type QueuedTask = GameTask | ModInstallTask;
