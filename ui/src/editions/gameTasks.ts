import { downloadAndInstall, patchUpdate, uninstall } from '../platform/commands';
import { APP_NAME } from '../platform/records';
import type { Task, TaskHandlers } from '../queue/taskQueueStore';
import { randomUuid } from '../queue/uuid';
import type { ChannelKey, ProfileId } from './channels';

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

function gameTask(channel: ChannelKey, profile: ProfileId, handlers: TaskHandlers) {
  return { taskUUID: randomUuid(), taskTag: 'Korvash' as const, profile, channel, startedAt: null, ...handlers };
}

export function installTask(
  channel: ChannelKey,
  profile: ProfileId,
  zipUrl: string,
  sigUrl: string | null,
  handlers: TaskHandlers = {},
): InstallTask {
  return {
    ...gameTask(channel, profile, handlers),
    kind: 'install',
    zipUrl,
    sigUrl,
    start: () => downloadAndInstall(APP_NAME, profile, [zipUrl], sigUrl ? [sigUrl] : []).then(() => {}),
  };
}

export function patchTask(channel: ChannelKey, profile: ProfileId, manifestUrl: string, handlers: TaskHandlers = {}): PatchTask {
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
  handlers: TaskHandlers = {},
): UninstallTask {
  return {
    ...gameTask(channel, profile, handlers),
    kind: 'uninstall',
    manifestUrl,
    start: () => uninstall(APP_NAME, profile, manifestUrl).then(() => {}),
  };
}
