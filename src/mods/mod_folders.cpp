/*
 * Turns profile and mod ids into the folders the mod commands work in. mods_folder_for_profile
 * checks that the launcher folders are ready and that the profile id is a plain name, then creates
 * the mods folder. resolve_mod_folders builds on it by checking the mod id and appending it as the
 * staging folder. game_folder_for_profile creates and tests nothing, and falls back first to a
 * stored location, then to the first edition's default folder.
 */
#include "mods/mod_folders.hpp"

#include "core/editions.hpp"
#include "core/install_folders.hpp"
#include "utils/file_ops.hpp"
#include "utils/io_error.hpp"
#include "utils/plain_component.hpp"

namespace korvash {

namespace fs = std::filesystem;

Result<fs::path> mods_folder_for_profile(const LauncherState& state, FileOps& ops, std::string_view profile) {
  if (auto ready = require_launcher_folders(state); !ready) return fail(ready.error());
  if (auto plain = check_plain_component(profile, "profile id"); !plain) return fail(plain.error());
  auto folder = state.launcher_dir / "mods" / profile;
  // A truthy result means the folders could not be made, and it becomes the command's message.
  if (auto error = ops.create_directories(folder)) {
    return fail(io_error_message("Failed to create mods directory.", error));
  }
  return folder;
}

fs::path game_folder_for_profile(const LauncherState& state, const std::string& profile) {
  if (edition_by_profile_id(profile)) {
    return install_folder(state, profile) / "game";
  }
  // The mod commands give an id the launcher does not know the stable edition's default folder, where
  // the profile resolution would name a folder after the id.
  auto stored = state.settings.profile_locations.find(profile);
  if (stored != state.settings.profile_locations.end() && !stored->second.empty()) {
    return fs::path(stored->second) / "game";
  }
  return default_install_folder(state, std::string(kEditions.front().profile_id)) / "game";
}

Result<ModFolders> resolve_mod_folders(const LauncherState& state, FileOps& ops, std::string_view profile,
                                       std::string_view mod_id) {
  if (auto ready = require_launcher_folders(state); !ready) return fail(ready.error());
  // The mod id is checked before mods_folder_for_profile runs, so a refused mod id fails before
  // the mods folder is created.
  if (auto plain = check_plain_component(mod_id, "mod id"); !plain) return fail(plain.error());
  auto mods = mods_folder_for_profile(state, ops, profile);
  if (!mods) return fail(mods.error());
  auto staging = *mods / mod_id;
  return ModFolders{std::move(*mods), std::move(staging)};
}

}  // namespace korvash
