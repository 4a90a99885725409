import { readModDetail, type CatalogueModDetail, type CatalogueModVersion } from '../browse/modDetailQuery';
import { profileOf, type ChannelKey } from '../../editions/channels';
import { swapModFolders } from '../../platform/commands';
import type { InstalledMod } from '../../platform/records';
import { enqueueTask } from '../../queue/runner';
import { showError } from '../../queue/showError';
import { installedMods } from '../installedModsStore';
import { isMapTagged, nextLoadOrder, passesToolTest } from '../modKinds';
import { ensureModList } from '../modList';
import { deleteDownloadFolder, modInstallTask, type ModInstallRequest, type ModInstallTask } from '../modInstallTask';
import { deploy, saveAndDeploy } from './deploy';
import { addHistory, refusedAsDuplicate, type InstallContext } from './downloadedVersion';
import { showConflicts, shown } from './shown';
import { finishUpdate } from './updateMod';

export function latestVersion(detail: CatalogueModDetail): CatalogueModVersion | undefined {
  return detail.versions.find((version) => version.isLatest) ?? detail.versions[0];
}

function once(action: () => void): () => void {
  let done = false;
  return () => {
    if (!done) action();
    done = true;
  };
}

export function installRequest(channel: ChannelKey, detail: CatalogueModDetail, version: CatalogueModVersion): ModInstallRequest {
  return {
    profile: profileOf(channel),
    modId: detail.id,
    modSlug: detail.slug,
    modName: detail.name,
    modAuthor: detail.author,
    modVersion: version.version,
    modVersionId: version.id,
    downloadUrl: version.downloadUrl,
    fileName: version.fileName,
  };
}

// Queues the install of one version of a catalogue mod; `onSettled` runs once the install no longer needs
// the caller's pending mark.
export function installModVersion(
  channel: ChannelKey,
  detail: CatalogueModDetail,
  version: CatalogueModVersion,
  onSettled: () => void,
): ModInstallTask {
  const settle = once(onSettled);
  const context: InstallContext = { channel, isMap: isMapTagged(detail.tags), settle };
  const task = modInstallTask(installRequest(channel, detail, version), {
    onFinish: () => void finishModInstall(task, context),
    onError: settle,
    onCancel: settle,
  });
  enqueueTask(task);
  return task;
}

// The browse views install a mod's latest version, read from its details first.
export async function installLatestModVersion(
  channel: ChannelKey,
  catalogueId: number,
  onSettled: () => void,
): Promise<void> {
  try {
    const detail = await readModDetail(catalogueId);
    const version = latestVersion(detail);
    if (!version) return onSettled();
    installModVersion(channel, detail, version, onSettled);
  } catch (error) {
    console.error('Failed to start mod install:', error);
    onSettled();
  }
}

export async function finishModInstall(task: ModInstallTask, { channel, isMap, settle: onSettled }: InstallContext): Promise<void> {
  const context = { channel, isMap, settle: once(onSettled) };
  try {
    await ensureModList(task.profile);
  } catch (error) {
    await deleteDownloadFolder(task);
    context.settle();
    void showError(error);
    return;
  }
  const installed = installedMods().getModByApiId(task.profile, task.modId);
  await (installed ? finishUpdate(task, installed, context) : finishNewInstall(task, context));
  context.settle();
}

async function finishNewInstall(task: ModInstallTask, { channel, isMap, settle }: InstallContext): Promise<void> {
  const { profile, localModId: id, extractedFiles: files } = task;
  if (await refusedAsDuplicate(task)) return;
  try {
    await swapModFolders(profile, id, task.stagingId);
  } catch (error) {
    await deleteDownloadFolder(task);
    void showError(error);
    return;
  }
  // Whatever lay under the mod's name before is nobody's now.
  void deleteDownloadFolder(task);

  const isTool = passesToolTest(files);
  // Without an archive there is nothing for the game to load: neither a tool nor such a map is deployed.
  const deployed = !isTool;
  const mod: InstalledMod = {
    id,
    apiModId: task.modId,
    name: task.modName,
    author: task.modAuthor,
    installedVersion: task.modVersion,
    installedVersionId: task.modVersionId,
    enabled: deployed,
    loadOrder: isMap || isTool ? 0 : nextLoadOrder(installedMods().getMods(profile)),
    files,
    isCustom: false,
    isMap,
    installedAt: new Date().toISOString(),
  };
  installedMods().addMod(profile, mod);
  addHistory(task, channel, 'install', null);
  settle();
  await shown(async () => {
    const overwritten = await saveAndDeploy(profile, mod, () => (deployed ? deploy(profile, mod) : Promise.resolve([])));
    await showConflicts(overwritten);
  });
}
