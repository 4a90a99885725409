import { fetchModDetail, type CatalogueModDetail, type CatalogueModVersion } from '../community/endpoints';
import { profileOf, type ChannelKey } from '../editions/channels';
import {
  deleteModFiles,
  disableMap,
  disableMod,
  disableModFile,
  enableMap,
  enableMod,
  enableModFile,
  readModFileContent,
  reorderMod,
  restoreModFilenames,
  revealModFolder,
  saveModManifest,
  swapModFolders,
  uninstallMap,
  uninstallMod,
  writeModFileContent,
} from '../platform/commands';
import type { InstalledMod, InstalledModFile } from '../platform/records';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { enqueueTask } from '../queue/runner';
import { showError } from '../queue/showError';
import { installedMods } from './installedModsStore';
import {
  askRemoveMod,
  confirmModifiedFilesRemoval,
  editFileText,
  showDuplicateNotice,
  showFileConflicts,
} from './modDialogs';
import { loadOrderMoves, modKind, modsByKind, nextLoadOrder, passesToolTest, isMapTagged, withNewFiles, type LoadOrderMove } from './modKinds';
import { ensureModList } from './modList';
import { deleteDownloadFolder, modInstallTask, type ModInstallRequest, type ModInstallTask } from './modInstallTask';

const store = installedMods;

// Hands the edition's whole list to the core as its mods.json.
export const saveMods = (profile: string) => saveModManifest(profile, store().toManifest(profile));

async function showConflicts(overwritten: string[]): Promise<void> {
  if (overwritten.length > 0) await showFileConflicts(overwritten);
}

// Runs an action whose failure the player sees.
async function shown(action: () => Promise<unknown>): Promise<void> {
  try {
    await action();
  } catch (error) {
    void showError(error);
  }
}

const enabledNames = (mod: InstalledMod) => mod.files.filter((file) => file.enabled).map((file) => file.filename);
const disabledNames = (mod: InstalledMod) => mod.files.filter((file) => !file.enabled).map((file) => file.filename);

// ---- Installing and updating a catalogue mod ----

export function latestVersion(detail: CatalogueModDetail): CatalogueModVersion | undefined {
  return detail.versions.find((version) => version.isLatest) ?? detail.versions[0];
}

// An installed mod, other than `ignored`, that already has one of the files.
export function duplicateOf(
  mods: readonly InstalledMod[],
  files: readonly InstalledModFile[],
  ignored?: InstalledMod,
): InstalledMod | undefined {
  const hashes = new Set(files.map(({ hash }) => hash.toLowerCase()).filter(Boolean));
  if (hashes.size === 0) return undefined;
  return mods.find((mod) => mod !== ignored && mod.files.some(({ hash }) => hashes.has(hash.toLowerCase())));
}

interface InstallContext {
  channel: ChannelKey;
  isMap: boolean;
  // Ends the pending mark or the installing flag.
  settle: () => void;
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
    const detail = await fetchModDetail(catalogueId);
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
  const installed = store().getModByApiId(task.profile, task.modId);
  await (installed ? finishUpdate(task, installed, context) : finishNewInstall(task, context));
  context.settle();
}

// True when the new files were refused as copies of another mod's; the download is then deleted.
async function refusedAsDuplicate(task: ModInstallTask, ignored?: InstalledMod): Promise<boolean> {
  const duplicate = duplicateOf(store().getMods(task.profile), task.extractedFiles, ignored);
  if (!duplicate) return false;
  void showDuplicateNotice(task.modName, duplicate.name);
  await shown(() => deleteModFiles(task.profile, task.stagingId));
  return true;
}

function addHistory(task: ModInstallTask, channel: ChannelKey, type: 'install' | 'update', previousVersion: string | null) {
  useDownloadHistory.getState().addEntry({
    game: 'Korvash',
    channel,
    type,
    version: task.modVersion,
    previousVersion,
    modName: task.modName,
  });
}

// Deploys a whole mod or map as its kind wants; answers the game files it overwrote.
async function deploy(profile: string, mod: Pick<InstalledMod, 'id' | 'isMap' | 'loadOrder'>, filenames: string[] | null = null) {
  if (!mod.isMap) return enableMod(profile, mod.id, mod.loadOrder, filenames);
  await enableMap(profile, mod.id);
  return [];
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
  // Maps are deployed whatever their files; a tool never is.
  const deployed = isMap || !isTool;
  const mod: InstalledMod = {
    id,
    apiModId: task.modId,
    name: task.modName,
    author: task.modAuthor,
    installedVersion: task.modVersion,
    installedVersionId: task.modVersionId,
    enabled: deployed,
    loadOrder: isMap || isTool ? 0 : nextLoadOrder(store().getMods(profile)),
    files,
    isCustom: false,
    isMap,
    installedAt: new Date().toISOString(),
  };
  store().addMod(profile, mod);
  addHistory(task, channel, 'install', null);
  settle();
  await shown(async () => {
    const overwritten = await saveAndDeploy(profile, mod, () => (deployed ? deploy(profile, mod) : Promise.resolve([])));
    await showConflicts(overwritten);
  });
}

// Saves the list with a new mod in it, then deploys the mod. When either fails the mod is not in the game
// folder, and the list says so.
export async function saveAndDeploy(profile: string, mod: InstalledMod, deployMod: () => Promise<string[]>): Promise<string[]> {
  try {
    await saveMods(profile);
    return await deployMod();
  } catch (error) {
    if (mod.enabled) {
      store().setModEnabled(profile, mod.id, false);
      await saveMods(profile).catch((failure: unknown) => console.error('Failed to save mods:', failure));
    }
    throw error;
  }
}

// The installed version stays staged and deployed until the new one is complete and in its place; a
// failure on the way puts the installed version back as it was. The old version is withdrawn as the kind
// it was and the new one deployed as the kind it is, since new files can change the mod's kind.
async function finishUpdate(task: ModInstallTask, installed: InstalledMod, { channel }: InstallContext): Promise<void> {
  const { profile, extractedFiles: files } = task;
  if (await refusedAsDuplicate(task, installed)) return;

  const { id } = installed;
  const before = store().getMods(profile);
  const after = withNewFiles(before, id, files);
  const updated = after.find((mod) => mod.id === id)!;
  const wasTool = modKind(installed) === 'tool';
  const wasDeployed = installed.enabled && !wasTool;
  // A tool turned load-ordered is deployed as a fresh install would be.
  const deploys = modKind(updated) !== 'tool' && (installed.enabled || wasTool);
  // A mod turned tool leaves the load order: the deployed mods after it take their new names.
  const moves = loadOrderMoves(before, after).filter(({ modId }) => modId !== id);
  const previousFiles = enabledNames(installed).length === installed.files.length ? null : enabledNames(installed);
  // When the installed version cannot go back into the game folder, the list says it is not there.
  const redeployPrevious = async () => {
    if (!wasDeployed) return;
    try {
      await deploy(profile, installed, previousFiles);
    } catch (error) {
      store().setModEnabled(profile, id, false);
      console.error('Failed to deploy the installed version again:', error);
    }
  };

  try {
    if (wasDeployed) await (installed.isMap ? disableMap(profile, id) : disableMod(profile, id));
  } catch (error) {
    await deleteDownloadFolder(task);
    void showError(error);
    return;
  }
  try {
    await withLoadOrderMoves(profile, moves, () => swapModFolders(profile, id, task.stagingId));
  } catch (error) {
    await redeployPrevious();
    await deleteDownloadFolder(task);
    void showError(error);
    await shown(() => saveMods(profile));
    return;
  }

  let overwritten: string[] = [];
  let deployed = deploys;
  try {
    if (deploys) overwritten = await deploy(profile, updated);
  } catch (error) {
    void showError(error);
    deployed = false;
    if (await putPreviousVersionBack(task, id, redeployPrevious)) {
      await shown(() => saveMods(profile));
      return;
    }
  }

  store().updateModVersion(profile, id, task.modVersion, task.modVersionId, files);
  store().setModEnabled(profile, id, deployed);
  addHistory(task, channel, 'update', installed.installedVersion || null);
  // The previous version, now in the download's folder: the list refers to it no longer, saved or not.
  void deleteDownloadFolder(task);
  await shown(async () => {
    await saveMods(profile);
    await showConflicts(overwritten);
  });
}

// After the new version failed to deploy: the previous one goes back under the mod's name and into the
// game folder. False when it could not, and the new version stays staged, not deployed.
async function putPreviousVersionBack(
  task: ModInstallTask,
  modId: string,
  redeployPrevious: () => Promise<void>,
): Promise<boolean> {
  try {
    await swapModFolders(task.profile, modId, task.stagingId);
  } catch (error) {
    console.error('Failed to put the installed version back:', error);
    return false;
  }
  await deleteDownloadFolder(task);
  await redeployPrevious();
  return true;
}

// ---- Enabling and disabling ----

// Enables when not every file is enabled, else disables.
export function toggleModEnabled(profile: string, mod: InstalledMod): Promise<void> {
  return shown(async () => {
    const enable = !mod.files.every((file) => file.enabled);
    if (mod.isMap) {
      await (enable ? enableMap(profile, mod.id) : disableMap(profile, mod.id));
    } else if (enable) {
      const missing = disabledNames(mod);
      await showConflicts(await enableMod(profile, mod.id, mod.loadOrder, missing.length > 0 ? missing : null));
    } else {
      await disableMod(profile, mod.id);
    }
    store().setModEnabled(profile, mod.id, enable);
    await saveMods(profile);
  });
}

// The map list goes by the map's own flag.
export function toggleMapEnabled(profile: string, map: InstalledMod): Promise<void> {
  return shown(async () => {
    await (map.enabled ? disableMap(profile, map.id) : enableMap(profile, map.id));
    store().setModEnabled(profile, map.id, !map.enabled);
    await saveMods(profile);
  });
}

// The imported-mod page goes by the mod's own flag and only logs a failure.
export async function toggleImportedMod(profile: string, mod: InstalledMod): Promise<void> {
  try {
    if (mod.enabled) await disableMod(profile, mod.id);
    else await showConflicts(await enableMod(profile, mod.id, mod.loadOrder, null));
    store().setModEnabled(profile, mod.id, !mod.enabled);
    await saveMods(profile);
  } catch (error) {
    console.error('Failed to toggle mod:', error);
  }
}

// One file: whatever it overwrote is not worth a notice here.
export function toggleModFile(profile: string, mod: InstalledMod, file: InstalledModFile): Promise<void> {
  return shown(async () => {
    if (file.enabled) await disableModFile(profile, mod.id, file.filename);
    else await enableModFile(profile, mod.id, file.filename, mod.loadOrder);
    store().setFileEnabled(profile, mod.id, file.filename, !file.enabled);
    await saveMods(profile);
  });
}

// ---- Editing ----

export function editModFile(profile: string, mod: InstalledMod, file: InstalledModFile): Promise<void> {
  return shown(async () => {
    const text = await readModFileContent(profile, mod.id, file.filename);
    const edited = await editFileText(file.filename, text);
    if (edited === undefined) return;
    const hash = await writeModFileContent(profile, mod.id, file.filename, edited, mod.loadOrder, file.enabled);
    store().setFileHash(profile, mod.id, file.filename, hash);
    await saveMods(profile);
  });
}

// ---- Moving ----

export type MoveDirection = 'up' | 'down';

// Renames deployed mods one after another, then runs `next`. When a rename or `next` fails, the renames
// made are undone, so the game folder keeps the order it had.
async function withLoadOrderMoves(profile: string, moves: readonly LoadOrderMove[], next: () => Promise<unknown>): Promise<void> {
  const done: LoadOrderMove[] = [];
  try {
    for (const move of moves) {
      await reorderMod(profile, move.modId, move.oldLoadOrder, move.newLoadOrder);
      done.push(move);
    }
    await next();
  } catch (error) {
    for (const move of done.reverse()) {
      await reorderMod(profile, move.modId, move.newLoadOrder, move.oldLoadOrder).catch((failure: unknown) =>
        console.error('Failed to undo a load order change:', failure),
      );
    }
    throw error;
  }
}

// Swaps a load-ordered mod with its neighbour. On a failure the game folder and the list keep the order
// they had.
export function moveMod(profile: string, modId: string, direction: MoveDirection): Promise<void> {
  const ordered = modsByKind(store().getMods(profile)).loadOrdered;
  const index = ordered.findIndex((mod) => mod.id === modId);
  const other = direction === 'up' ? index - 1 : index + 1;
  if (index < 0 || other < 0 || other >= ordered.length) return Promise.resolve();
  const moved = ordered[index]!;
  const neighbour = ordered[other]!;
  const before = ordered.map((mod) => mod.id);
  const swapped = [...before];
  [swapped[index], swapped[other]] = [swapped[other]!, swapped[index]!];
  store().reorderMods(profile, swapped);

  const renames = [
    { modId: moved.id, oldLoadOrder: moved.loadOrder, newLoadOrder: neighbour.loadOrder },
    { modId: neighbour.id, oldLoadOrder: neighbour.loadOrder, newLoadOrder: moved.loadOrder },
  ];
  return shown(async () => {
    try {
      await withLoadOrderMoves(profile, renames, () => saveMods(profile));
    } catch (error) {
      store().reorderMods(profile, before);
      throw error;
    }
  });
}

// ---- Removing ----

// Takes the mod out of the list and gives the deployed mods after it their new load-order names.
async function unregister(profile: string, mod: InstalledMod): Promise<void> {
  const before = store().getMods(profile);
  store().removeMod(profile, mod.id);
  for (const move of loadOrderMoves(before, store().getMods(profile))) {
    await reorderMod(profile, move.modId, move.oldLoadOrder, move.newLoadOrder);
  }
  await saveMods(profile);
}

// Answers whether the player still wants to remove a mod whose text files they edited.
async function modifiedFilesConfirmed(mod: InstalledMod): Promise<boolean> {
  const modified = mod.files.filter((file) => file.type === 'xml' && file.modified).map((file) => file.filename);
  return modified.length === 0 || confirmModifiedFilesRemoval(mod.name, modified);
}

// An imported mod's files were the player's own: "remove-only" leaves every one of them in the game
// folder under its own name, also those that only its staging folder holds while they are disabled.
// Answers false when the player cancelled.
async function removeImported(profile: string, mod: InstalledMod): Promise<boolean> {
  const answer = await askRemoveMod(mod.name, mod.files.length);
  if (!answer) return false;
  if (answer === 'delete-files') {
    await disableMod(profile, mod.id);
  } else {
    const missing = disabledNames(mod);
    if (missing.length > 0) await enableMod(profile, mod.id, mod.loadOrder, missing);
    try {
      await restoreModFilenames(profile, mod.id, mod.loadOrder);
    } catch (error) {
      if (missing.length > 0) {
        store().setModEnabled(profile, mod.id, true);
        await saveMods(profile);
      }
      throw error;
    }
  }
  await deleteModFiles(profile, mod.id);
  await unregister(profile, mod);
  return true;
}

async function removeCatalogue(profile: string, mod: InstalledMod): Promise<void> {
  const kind = modKind(mod);
  if (kind === 'map') await uninstallMap(profile, mod.id);
  else if (kind === 'tool') await deleteModFiles(profile, mod.id);
  else await uninstallMod(profile, mod.id);
  await unregister(profile, mod);
}

// The "Remove" buttons of the browse views and of the Installed view's mod and tool lists.
export function removeInstalledMod(profile: string, mod: InstalledMod): Promise<void> {
  return shown(async () => {
    if (!(await modifiedFilesConfirmed(mod))) return;
    if (mod.isCustom) await removeImported(profile, mod);
    else await removeCatalogue(profile, mod);
  });
}

// The mod detail page removes catalogue mods only.
export function removeCatalogueMod(profile: string, mod: InstalledMod): Promise<void> {
  return shown(async () => {
    if (await modifiedFilesConfirmed(mod)) await removeCatalogue(profile, mod);
  });
}

// The Installed view's map list: no question asked.
export function removeMap(profile: string, map: InstalledMod): Promise<void> {
  return shown(async () => {
    await uninstallMap(profile, map.id);
    store().removeMod(profile, map.id);
    await saveMods(profile);
  });
}

// The imported-mod page; answers whether the mod was removed, a failure is only logged.
export async function removeImportedModFromPage(profile: string, mod: InstalledMod): Promise<boolean> {
  try {
    return await removeImported(profile, mod);
  } catch (error) {
    console.error('Failed to delete custom mod:', error);
    return false;
  }
}

// ---- Folders ----

export function openModFolder(profile: string, modId: string): Promise<void> {
  return shown(() => revealModFolder(profile, modId));
}
