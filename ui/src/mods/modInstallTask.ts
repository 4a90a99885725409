import { communityUrl } from '../community/endpoints';
import { downloadModFile, extractModPackage, getModsDir, hashFile } from '../platform/commands';
import type { InstalledModFile } from '../platform/records';
import type { ModInstallTask } from '../queue/gameTasks';
import { randomUuid } from '../queue/uuid';

export type { ModInstallTask } from '../queue/gameTasks';

// What the catalogue tells about the version to install.
export type ModInstallRequest = Pick<
  ModInstallTask,
  'profile' | 'modId' | 'modSlug' | 'modName' | 'modAuthor' | 'modVersion' | 'modVersionId' | 'downloadUrl' | 'fileName'
>;

interface Handlers {
  onFinish?: () => void;
  onError?: (error: unknown) => void;
  onCancel?: () => void;
}

// The service's own address of the package; a path without its leading "/" is still one of the service's.
export const modDownloadUrl = (downloadUrl: string) =>
  communityUrl(downloadUrl.startsWith('/') ? downloadUrl : `/${downloadUrl}`);

// A folder of its own per download, so an installed version's files stay whole until the new ones are
// complete, and two downloads of one mod never share a folder.
export const incomingStagingId = (slug: string, taskUUID: string) => `${slug}.incoming-${taskUUID}`;

export function modInstallTask(request: ModInstallRequest, handlers: Handlers = {}): ModInstallTask {
  const taskUUID = randomUuid();
  const stagingId = incomingStagingId(request.modSlug, taskUUID);
  const task: ModInstallTask = {
    ...request,
    ...handlers,
    kind: 'mod-install',
    taskUUID,
    taskTag: 'mod',
    startedAt: null,
    extractedFiles: [],
    localModId: request.modSlug,
    stagingId,
    start: async () => {
      const { profile, fileName } = task;
      await downloadModFile(profile, stagingId, modDownloadUrl(task.downloadUrl), fileName);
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
