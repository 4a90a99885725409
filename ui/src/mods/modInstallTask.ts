import { deleteModFiles, downloadModFile, extractModPackage, getModsDir, hashFile } from '../platform/commands';
import type { InstalledModFile } from '../platform/records';
import type { Task, TaskHandlers } from '../queue/taskQueueStore';
import { randomUuid } from '../queue/uuid';
import { serviceAddress } from './browse/modLinks';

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

// What the catalogue tells about the version to install.
export type ModInstallRequest = Pick<
  ModInstallTask,
  'profile' | 'modId' | 'modSlug' | 'modName' | 'modAuthor' | 'modVersion' | 'modVersionId' | 'downloadUrl' | 'fileName'
>;

// A folder of its own per download, so an installed version's files stay whole until the new ones are
// complete, and two downloads of one mod never share a folder.
export const incomingStagingId = (slug: string, taskUUID: string) => `${slug}.incoming-${taskUUID}`;

// Deletes the download's folder, whichever version it holds by then, once nobody needs it. This is
// cleaning up after the work is done: a failure is only worth a record.
export const deleteDownloadFolder = ({ profile, stagingId }: Pick<ModInstallTask, 'profile' | 'stagingId'>) =>
  deleteModFiles(profile, stagingId).then(
    () => {},
    (error: unknown) => console.error('Failed to clean up mod files:', error),
  );

export function modInstallTask(request: ModInstallRequest, { onFinish, onError, onCancel }: TaskHandlers = {}): ModInstallTask {
  const taskUUID = randomUuid();
  const stagingId = incomingStagingId(request.modSlug, taskUUID);
  // A download that failed or was cancelled leaves nothing in the mods folder; the queue shows the failure.
  const dropDownload = () => void deleteDownloadFolder({ profile: request.profile, stagingId });
  const task: ModInstallTask = {
    ...request,
    onFinish,
    onError: (error) => {
      dropDownload();
      onError?.(error);
    },
    onCancel: () => {
      dropDownload();
      onCancel?.();
    },
    kind: 'mod-install',
    taskUUID,
    taskTag: 'mod',
    startedAt: null,
    extractedFiles: [],
    localModId: request.modSlug,
    stagingId,
    start: async () => {
      const { profile, fileName } = task;
      await downloadModFile(profile, stagingId, serviceAddress(task.downloadUrl), fileName);
      const extracted = await extractModPackage(profile, stagingId, fileName);
      const folder = `${await getModsDir(profile)}/${stagingId}`;
      const files: InstalledModFile[] = [];
      for (const { filename, file_type, size } of extracted) {
        const hash = await hashFile(`${folder}/${filename}`).catch(() => '');
        files.push({ filename, hash, type: file_type, enabled: true, size, modified: false });
      }
      task.extractedFiles = files;
    },
  };
  return task;
}
