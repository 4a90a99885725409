#include "main/command_table.hpp"

#include "main/dispatcher_commands.hpp"
#include "main/edition_commands.hpp"
#include "main/game_commands.hpp"
#include "main/init.hpp"
#include "main/location_commands.hpp"
#include "main/remote_version.hpp"
#include "main/settings_commands.hpp"
#include "main/tray_commands.hpp"
#include "main/version_commands.hpp"
#include "mods/deploy_mod.hpp"
#include "mods/game_folder_scan.hpp"
#include "mods/import_mod_files.hpp"
#include "mods/maps.hpp"
#include "mods/mod_download.hpp"
#include "mods/mod_folder_commands.hpp"
#include "mods/mod_hash.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/mod_manifest_reader.hpp"
#include "mods/mod_package_extraction.hpp"
#include "mods/mod_text_files.hpp"
#include "mods/reorder_mod.hpp"
#include "mods/swap_mod_folders.hpp"
#include "mods/uninstall_mod.hpp"
#include "mods/withdraw_mod.hpp"

namespace korvash {
namespace {

std::vector<Command> build_table() {
  using enum Runs;
  using namespace arg;
  // Where each command runs, and why, is said per group. In place: answered from memory, or needs GTK.
  // On the file worker: the command waits for the disk; its order with the other file commands is kept.
  // A task: it waits for the disk, the network or a child, and nothing needs to be ordered with it.
  return {
      // The launcher core: the dispatcher's own two answer in place, from memory.
      command("init", task, init, state),
      command("is_initialized", task, is_initialized, state),
      command("get_os", in_place, get_os),
      command("set_updating_launcher", in_place, set_updating_launcher, services),

      // Locations and installed versions. The in-place ones answer from the state or read one folder entry.
      command("exists", task, exists, state, services, string("appName"), string("profile")),
      command("reveal_folder", task, reveal_folder, state, services, string("appName"), string("profile")),
      command("get_install_path", task, get_install_path, state, services, string("appName"),
              string("profile")),
      command("get_installed_version", task, get_installed_version, state, string("appName"),
              string("profile")),
      command("save_installed_version", task, save_installed_version, state, string("appName"),
              string("profile"), string("version")),
      command("detect_installed_version", task, detect_installed_version, state, services, string("appName"),
              string("profile")),
      command("is_dir_empty", in_place, is_dir_empty, string("path")),
      command("set_download_location", task, set_download_location, state, string_or_null("path")),
      command("get_download_location", in_place, get_download_location, state),
      command("get_profile_location", in_place, get_profile_location, state, string("profile")),
      command("set_profile_location", task, set_profile_location, state, string("profile"), string("path")),

      // Remote version queries.
      command("fetch_remote_version", task, fetch_remote_version, string("versionUrl")),
      command("fetch_last_modified", task, fetch_last_modified, string("url")),

      // Edition operations and cancelling them.
      command("download_and_install", task, download_and_install, state, services, app, string("appName"),
              string("profile"), strings("zipUrls"), strings("sigUrls")),
      command("patch_update", task, patch_update, state, services, app, string("appName"), string("profile"),
              string("manifestUrl")),
      command("verify_files", task, verify_files, state, services, app, string("appName"), string("profile"),
              string("manifestUrl")),
      command("uninstall", task, uninstall, state, services, string("appName"), string("profile"),
              string("manifestUrl")),
      command("cancel_task", in_place, cancel_task, state),

      // Running games: in place, the registry answers at once and a stop only signals the game.
      command("launch", task, launch, state, services, app, string("appName"), string("profile")),
      command("is_game_running", in_place, is_game_running, services, string("profile")),
      command("stop_game", in_place, stop_game, services, string("profile")),

      // Tray and notifications: in place, where GTK needs them.
      command("set_tray_notifications_label", in_place, set_tray_notifications_label, services, app,
              boolean("enabled")),
      command("set_tray_play_enabled", in_place, set_tray_play_enabled, app, string("profile"),
              boolean("enabled")),
      command("show_notification", in_place, show_notification, app, string("title"), string("body")),

      // Mods and maps. The path queries answer in place: they only make sure the profile's mods folder is
      // there, which no other command undoes.
      command("get_mods_dir", in_place, get_mods_dir, state, file_ops, string("profile")),
      command("get_game_folder_path", in_place, get_game_folder_path, state, string("profile")),
      command("get_mod_folder_path", in_place, get_mod_folder_path, state, file_ops, string("profile"),
              string("modId")),
      // These read, write, copy, hash, rename or list files for as long as the disk takes: on the file
      // worker, in the order the page sent them, so each sees what the one before it left on disk.
      command("reveal_mod_folder", file_worker, reveal_mod_folder, state, file_ops, string("profile"),
              string_or_null("modId")),
      command("hash_file", file_worker, hash_file, string("path")),
      command("delete_mod_files", file_worker, delete_mod_files, state, file_ops, string("profile"),
              string("modId")),
      command("swap_mod_folders", file_worker, swap_mod_folders, state, file_ops, string("profile"),
              string("modId"), string("otherModId")),
      command("load_mod_manifest", file_worker, load_mod_manifest, state, file_ops, string("profile")),
      command("save_mod_manifest", file_worker, save_mod_manifest, state, file_ops, string("profile"),
              mod_manifest("manifest")),
      command("enable_mod", file_worker, enable_mod, state, file_ops, string("profile"), string("modId"),
              u32("loadOrder"), strings_or_null("filenames")),
      command("disable_mod", file_worker, disable_mod, state, file_ops, string("profile"), string("modId")),
      command("enable_mod_file", file_worker, enable_mod_file, state, file_ops, string("profile"),
              string("modId"), string("filename"), u32("loadOrder")),
      command("disable_mod_file", file_worker, disable_mod_file, state, file_ops, string("profile"),
              string("modId"), string("filename")),
      command("reorder_mod", file_worker, reorder_mod, state, file_ops, string("profile"), string("modId"),
              u32("oldLoadOrder"), u32("newLoadOrder")),
      command("restore_mod_filenames", file_worker, restore_mod_filenames, state, file_ops, string("profile"),
              string("modId"), u32("loadOrder")),
      command("uninstall_mod", file_worker, uninstall_mod, state, file_ops, string("profile"),
              string("modId")),
      command("enable_map", file_worker, enable_map, state, file_ops, string("profile"), string("modId")),
      command("disable_map", file_worker, disable_map, state, file_ops, string("profile"), string("modId")),
      command("uninstall_map", file_worker, uninstall_map, state, file_ops, string("profile"),
              string("modId")),
      // A download waits for the network, beside everything else.
      command("download_mod_file", task, download_mod_file, app, state, file_ops, string("profile"),
              string("modId"), string("url"), string("filename")),
      // Extracting, scanning, importing and the text files: on the file worker, in the same one order.
      command("extract_mod_package", file_worker, extract_mod_package, state, file_ops, string("profile"),
              string("modId"), string("archiveFilename")),
      command("scan_game_mods", file_worker, scan_game_mods, state, string("profile")),
      command("detect_unknown_mods", file_worker, detect_unknown_mods, state, file_ops, string("profile")),
      command("import_mod_files", file_worker, import_mod_files, state, file_ops, string("profile"),
              string("modId"), strings("filenames")),
      command("read_mod_file_content", file_worker, read_mod_file_content, state, file_ops, string("profile"),
              string("modId"), string("filename")),
      command("write_mod_file_content", file_worker, write_mod_file_content, state, file_ops,
              string("profile"), string("modId"), string("filename"), string("content"), u32("loadOrder"),
              boolean("isEnabled")),
  };
}

}  // namespace

std::span<const Command> command_table() {
  static const std::vector<Command> table = build_table();
  return table;
}

}  // namespace korvash
