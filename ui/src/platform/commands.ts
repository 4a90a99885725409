import { sendCommand, sendInit } from './afterInit';
import type {
  ExtractedFile,
  InstalledModFile,
  ModManifest,
  PatchResult,
  ScannedModFile,
  UnknownModFile,
} from './records';

// One function per command of the core, named after it; the arguments go under the keys the core reads.
// command-table.json is the core's table as the page sees it, checked against both halves by tests.

// The launcher core.
export const init = () => sendInit();
export const isInitialized = () => sendCommand<boolean>('is_initialized');
export const getOs = () => sendCommand<string>('get_os');
export const setUpdatingLauncher = () => sendCommand<null>('set_updating_launcher');

// Locations and installed versions.
export const exists = (appName: string, profile: string) => sendCommand<boolean>('exists', { appName, profile });
export const revealFolder = (appName: string, profile: string) =>
  sendCommand<null>('reveal_folder', { appName, profile });
export const getInstallPath = (appName: string, profile: string) =>
  sendCommand<string>('get_install_path', { appName, profile });
export const getInstalledVersion = (appName: string, profile: string) =>
  sendCommand<string | null>('get_installed_version', { appName, profile });
export const saveInstalledVersion = (appName: string, profile: string, version: string) =>
  sendCommand<null>('save_installed_version', { appName, profile, version });
export const detectInstalledVersion = (appName: string, profile: string) =>
  sendCommand<string | null>('detect_installed_version', { appName, profile });
export const isDirEmpty = (path: string) => sendCommand<boolean>('is_dir_empty', { path });
export const setDownloadLocation = (path: string | null) => sendCommand<null>('set_download_location', { path });
export const getDownloadLocation = () => sendCommand<string>('get_download_location');
export const getProfileLocation = (profile: string) => sendCommand<string>('get_profile_location', { profile });
export const setProfileLocation = (profile: string, path: string) =>
  sendCommand<null>('set_profile_location', { profile, path });

// Remote version queries.
export const fetchRemoteVersion = (versionUrl: string) => sendCommand<string>('fetch_remote_version', { versionUrl });
export const fetchLastModified = (url: string) => sendCommand<string | null>('fetch_last_modified', { url });

// Edition operations and cancelling them.
export const downloadAndInstall = (appName: string, profile: string, zipUrls: string[], sigUrls: string[]) =>
  sendCommand<null>('download_and_install', { appName, profile, zipUrls, sigUrls });
export const patchUpdate = (appName: string, profile: string, manifestUrl: string) =>
  sendCommand<PatchResult>('patch_update', { appName, profile, manifestUrl });
export const verifyFiles = (appName: string, profile: string, manifestUrl: string) =>
  sendCommand<boolean>('verify_files', { appName, profile, manifestUrl });
export const uninstall = (appName: string, profile: string, manifestUrl: string) =>
  sendCommand<null>('uninstall', { appName, profile, manifestUrl });
export const cancelTask = () => sendCommand<null>('cancel_task');

// Running games.
export const launch = (appName: string, profile: string) => sendCommand<null>('launch', { appName, profile });
export const isGameRunning = (profile: string) => sendCommand<boolean>('is_game_running', { profile });
export const stopGame = (profile: string) => sendCommand<null>('stop_game', { profile });

// Tray and notifications.
export const setTrayNotificationsLabel = (enabled: boolean) =>
  sendCommand<null>('set_tray_notifications_label', { enabled });
export const setTrayPlayEnabled = (profile: string, enabled: boolean) =>
  sendCommand<null>('set_tray_play_enabled', { profile, enabled });
export const showNotification = (title: string, body: string) =>
  sendCommand<null>('show_notification', { title, body });

// Mods and maps.
export const getModsDir = (profile: string) => sendCommand<string>('get_mods_dir', { profile });
export const getGameFolderPath = (profile: string) => sendCommand<string>('get_game_folder_path', { profile });
export const getModFolderPath = (profile: string, modId: string) =>
  sendCommand<string>('get_mod_folder_path', { profile, modId });
export const revealModFolder = (profile: string, modId: string | null) =>
  sendCommand<null>('reveal_mod_folder', { profile, modId });
export const hashFile = (path: string) => sendCommand<string>('hash_file', { path });
export const deleteModFiles = (profile: string, modId: string) =>
  sendCommand<null>('delete_mod_files', { profile, modId });
export const swapModFolders = (profile: string, modId: string, otherModId: string) =>
  sendCommand<null>('swap_mod_folders', { profile, modId, otherModId });
export const loadModManifest = (profile: string) => sendCommand<ModManifest>('load_mod_manifest', { profile });
export const saveModManifest = (profile: string, manifest: ModManifest) =>
  sendCommand<null>('save_mod_manifest', { profile, manifest });
export const enableMod = (profile: string, modId: string, loadOrder: number, filenames: string[] | null) =>
  sendCommand<string[]>('enable_mod', { profile, modId, loadOrder, filenames });
export const disableMod = (profile: string, modId: string) => sendCommand<null>('disable_mod', { profile, modId });
export const enableModFile = (profile: string, modId: string, filename: string, loadOrder: number) =>
  sendCommand<string[]>('enable_mod_file', { profile, modId, filename, loadOrder });
export const disableModFile = (profile: string, modId: string, filename: string) =>
  sendCommand<null>('disable_mod_file', { profile, modId, filename });
export const reorderMod = (profile: string, modId: string, oldLoadOrder: number, newLoadOrder: number) =>
  sendCommand<null>('reorder_mod', { profile, modId, oldLoadOrder, newLoadOrder });
export const restoreModFilenames = (profile: string, modId: string, loadOrder: number) =>
  sendCommand<null>('restore_mod_filenames', { profile, modId, loadOrder });
export const uninstallMod = (profile: string, modId: string) => sendCommand<null>('uninstall_mod', { profile, modId });
export const enableMap = (profile: string, modId: string) => sendCommand<null>('enable_map', { profile, modId });
export const disableMap = (profile: string, modId: string) => sendCommand<null>('disable_map', { profile, modId });
export const uninstallMap = (profile: string, modId: string) => sendCommand<null>('uninstall_map', { profile, modId });
export const downloadModFile = (profile: string, modId: string, url: string, filename: string) =>
  sendCommand<string>('download_mod_file', { profile, modId, url, filename });
export const extractModPackage = (profile: string, modId: string, archiveFilename: string) =>
  sendCommand<ExtractedFile[]>('extract_mod_package', { profile, modId, archiveFilename });
export const scanGameMods = (profile: string) => sendCommand<ScannedModFile[]>('scan_game_mods', { profile });
export const detectUnknownMods = (profile: string) => sendCommand<UnknownModFile[]>('detect_unknown_mods', { profile });
export const importModFiles = (profile: string, modId: string, filenames: string[]) =>
  sendCommand<InstalledModFile[]>('import_mod_files', { profile, modId, filenames });
export const readModFileContent = (profile: string, modId: string, filename: string) =>
  sendCommand<string>('read_mod_file_content', { profile, modId, filename });
export const writeModFileContent = (
  profile: string,
  modId: string,
  filename: string,
  content: string,
  loadOrder: number,
  isEnabled: boolean,
) => sendCommand<string>('write_mod_file_content', { profile, modId, filename, content, loadOrder, isEnabled });
