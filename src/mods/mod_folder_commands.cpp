/*
 * Answers the launcher's folder queries and actions for a profile and mod: the mods, game and
 * staging folder paths as text, revealing a folder, and deleting a mod's staged files. Each
 * function holds the state's read lock for its whole run and works out its folders before it
 * touches the file system.
 */
#include "mods/mod_folder_commands.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "mods/deploy_record.hpp"
#include "mods/folder_listing.hpp"
#include "mods/mod_folders.hpp"
#include "mods/staging_folder.hpp"
#include "platform/file_manager.hpp"
#include "platform/path_text.hpp"

namespace korvash {

namespace fs = std::filesystem;

Result<std::string> get_mods_dir(const State& state, FileOps& ops, std::string profile) {
  auto locked = state.read();
  auto mods = mods_folder_for_profile(*locked, ops, profile);
  if (!mods) return fail(mods.error());
  // Path text is lossy, so a name that is not valid text comes back altered.
  return platform::path_text_lossy(*mods);
}

Result<std::string> get_game_folder_path(const State& state, std::string profile) {
  auto locked = state.read();
  if (auto ready = require_launcher_folders(*locked); !ready) return fail(ready.error());
  return platform::path_text_lossy(game_folder_for_profile(*locked, profile));
}

Result<std::string> get_mod_folder_path(const State& state, FileOps& ops, std::string profile,
                                        std::string mod_id) {
  auto locked = state.read();
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  return platform::path_text_lossy(folders->staging);
}

Result<> reveal_mod_folder(const State& state, FileOps& ops, std::string profile,
                           std::optional<std::string> mod_id) {
  auto locked = state.read();
  fs::path target;
  // With a mod id the mod's staging folder is shown; without one, the mods folder itself.
  if (mod_id) {
    auto folders = resolve_mod_folders(*locked, ops, profile, *mod_id);
    if (!folders) return fail(folders.error());
    target = std::move(folders->staging);
  } else {
    auto mods = mods_folder_for_profile(*locked, ops, profile);
    if (!mods) return fail(mods.error());
    target = std::move(*mods);
  }
  if (!path_exists(target)) return fail("The mod folder does not exist on disk.");

  // A failed reveal alone is not reported: opening the folder itself is the next best thing.
  if (platform::reveal_in_file_manager(target)) return {};
  auto opened = platform::open_with_default_handler(target);
  if (!opened) return fail("Failed to open folder.\n" + opened.error());
  return {};
}

Result<> delete_mod_files(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  auto locked = state.read();
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  // What the mod leaves in the game folder, such as an imported mod's files that the player keeps, is
  // the player's from now on.
  if (auto record = read_deploy_record(folders->mods)) {
    std::erase_if(record->files, [&](const DeployedFile& file) { return file.mod_id == mod_id; });
    // The record is saved before the staging folder goes, so a failed save leaves the mod's files
    // in place.
    if (auto saved = save_deploy_record(ops, folders->mods, *record); !saved) return saved;
  }
  return delete_staging_folder(ops, folders->staging);
}

}  // namespace korvash
