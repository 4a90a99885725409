import { invoke } from './bridge';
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
export const init = () => invoke<null>('init');
export const isInitialized = () => invoke<boolean>('is_initialized');
export const getOs = () => invoke<string>('get_os');
export const setUpdatingLauncher = () => invoke<null>('set_updating_launcher');

// Locations and installed versions.
export const exists = (appName: string, profile: string) => invoke<boolean>('exists', { appName, profile });
export const revealFolder = (appName: string, profile: string) => invoke<null>('reveal_folder', { appName, profile });
export const getInstallPath = (appName: string, profile: string) =>
  invoke<string>('get_install_path', { appName, profile });
export const getInstalledVersion = (appName: string, profile: string) =>
  invoke<string | null>('get_installed_version', { appName, profile });
export const saveInstalledVersion = (appName: string, profile: string, version: string) =>
  invoke<null>('save_installed_version', { appName, profile, version });
export const detectInstalledVersion = (appName: string, profile: string) =>
  invoke<string | null>('detect_installed_version', { appName, profile });
export const isDirEmpty = (path: string) => invoke<boolean>('is_dir_empty', { path });
export const setDownloadLocation = (path: string | null) => invoke<null>('set_download_location', { path });
export const getDownloadLocation = () => invoke<string>('get_download_location');
export const getProfileLocation = (profile: string) => invoke<string>('get_profile_location', { profile });
export const setProfileLocation = (profile: string, path: string) =>
  invoke<null>('set_profile_location', { profile, path });

// Remote version queries.
export const fetchRemoteVersion = (versionUrl: string) => invoke<string>('fetch_remote_version', { versionUrl });
export const fetchLastModified = (url: string) => invoke<string | null>('fetch_last_modified', { url });

// Edition operations and cancelling them.
export const downloadAndInstall = (appName: string, profile: string, zipUrls: string[], sigUrls: string[]) =>
  invoke<null>('download_and_install', { appName, profile, zipUrls, sigUrls });
export const patchUpdate = (appName: string, profile: string, manifestUrl: string) =>
  invoke<PatchResult>('patch_update', { appName, profile, manifestUrl });
export const verifyFiles = (appName: string, profile: string, manifestUrl: string) =>
  invoke<boolean>('verify_files', { appName, profile, manifestUrl });
export const uninstall = (appName: string, profile: string, manifestUrl: string) =>
  invoke<null>('uninstall', { appName, profile, manifestUrl });
export const cancelTask = () => invoke<null>('cancel_task');

// Running games.
export const launch = (appName: string, profile: string) => invoke<null>('launch', { appName, profile });
export const isGameRunning = (profile: string) => invoke<boolean>('is_game_running', { profile });
export const stopGame = (profile: string) => invoke<null>('stop_game', { profile });

// Tray and notifications.
export const setTrayNotificationsLabel = (enabled: boolean) =>
  invoke<null>('set_tray_notifications_label', { enabled });
export const setTrayPlayEnabled = (profile: string, enabled: boolean) =>
  invoke<null>('set_tray_play_enabled', { profile, enabled });
export const showNotification = (title: string, body: string) => invoke<null>('show_notification', { title, body });

// Mods and maps.
export const getModsDir = (profile: string) => invoke<string>('get_mods_dir', { profile });
export const getGameFolderPath = (profile: string) => invoke<string>('get_game_folder_path', { profile });
export const getModFolderPath = (profile: string, modId: string) =>
  invoke<string>('get_mod_folder_path', { profile, modId });
export const revealModFolder = (profile: string, modId: string | null) =>
  invoke<null>('reveal_mod_folder', { profile, modId });
export const hashFile = (path: string) => invoke<string>('hash_file', { path });
export const deleteModFiles = (profile: string, modId: string) => invoke<null>('delete_mod_files', { profile, modId });
export const swapModFolders = (profile: string, modId: string, otherModId: string) =>
  invoke<null>('swap_mod_folders', { profile, modId, otherModId });
export const loadModManifest = (profile: string) => invoke<ModManifest>('load_mod_manifest', { profile });
export const saveModManifest = (profile: string, manifest: ModManifest) =>
  invoke<null>('save_mod_manifest', { profile, manifest });
export const enableMod = (profile: string, modId: string, loadOrder: number, filenames: string[] | null) =>
  invoke<string[]>('enable_mod', { profile, modId, loadOrder, filenames });
export const disableMod = (profile: string, modId: string) => invoke<null>('disable_mod', { profile, modId });
export const enableModFile = (profile: string, modId: string, filename: string, loadOrder: number) =>
  invoke<string[]>('enable_mod_file', { profile, modId, filename, loadOrder });
export const disableModFile = (profile: string, modId: string, filename: string) =>
  invoke<null>('disable_mod_file', { profile, modId, filename });
export const reorderMod = (profile: string, modId: string, oldLoadOrder: number, newLoadOrder: number) =>
  invoke<null>('reorder_mod', { profile, modId, oldLoadOrder, newLoadOrder });
export const restoreModFilenames = (profile: string, modId: string, loadOrder: number) =>
  invoke<null>('restore_mod_filenames', { profile, modId, loadOrder });
export const uninstallMod = (profile: string, modId: string) => invoke<null>('uninstall_mod', { profile, modId });
export const enableMap = (profile: string, modId: string) => invoke<null>('enable_map', { profile, modId });
export const disableMap = (profile: string, modId: string) => invoke<null>('disable_map', { profile, modId });
export const uninstallMap = (profile: string, modId: string) => invoke<null>('uninstall_map', { profile, modId });
export const downloadModFile = (profile: string, modId: string, url: string, filename: string) =>
  invoke<string>('download_mod_file', { profile, modId, url, filename });
export const extractModPackage = (profile: string, modId: string, archiveFilename: string) =>
  invoke<ExtractedFile[]>('extract_mod_package', { profile, modId, archiveFilename });
export const scanGameMods = (profile: string) => invoke<ScannedModFile[]>('scan_game_mods', { profile });
export const detectUnknownMods = (profile: string) => invoke<UnknownModFile[]>('detect_unknown_mods', { profile });
export const importModFiles = (profile: string, modId: string, filenames: string[]) =>
  invoke<InstalledModFile[]>('import_mod_files', { profile, modId, filenames });
export const readModFileContent = (profile: string, modId: string, filename: string) =>
  invoke<string>('read_mod_file_content', { profile, modId, filename });
export const writeModFileContent = (
  profile: string,
  modId: string,
  filename: string,
  content: string,
  loadOrder: number,
  isEnabled: boolean,
) => invoke<string>('write_mod_file_content', { profile, modId, filename, content, loadOrder, isEnabled });
