import type { GameTask } from '../editions/gameTasks';
import type { ModInstallTask } from '../mods/modInstallTask';

// The tasks the queue holds: an edition's, or a mod's install.
export type QueuedTask = GameTask | ModInstallTask;
