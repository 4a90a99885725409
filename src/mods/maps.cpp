/*
 * Deploys and withdraws a map's files in the game folder's maps subfolder. enable_map lists the
 * map's staging folder, copies each file under its own name through a RecordedDeployment, and
 * returns the result of its commit. disable_map and withdraw_map hand the launcher's deploy record
 * to withdraw_recorded, with a filter that admits only that mod's files.
 */
#include "mods/maps.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "mods/adopted_deployments.hpp"
#include "mods/folder_listing.hpp"
#include "mods/mod_folders.hpp"
#include "mods/recorded_deployment.hpp"
#include "mods/withdrawal.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/io_error.hpp"

namespace korvash {

namespace fs = std::filesystem;

fs::path maps_folder_for_profile(const LauncherState& state, const std::string& profile) {
  return game_folder_for_profile(state, profile) / "maps";
}

Result<> enable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  auto locked = state.read();
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto maps = maps_folder_for_profile(*locked, profile);
  const auto& staging = folders->staging;

  // A missing staging folder is an error, unlike a missing maps folder, which is created.
  if (!path_exists(staging))
    return fail(fmt::format("Map directory not found: {}", platform::path_text_lossy(staging)));
  if (auto error = ops.create_directories(maps)) {
    return fail(io_error_message("Failed to create maps folder.", error));
  }
  auto staged = list_file_names(staging);
  if (!staged)
    return fail(fmt::format("Failed to read map directory: {}", platform::os_error_text(staged.error())));

  RecordedDeployment deployment(ops, *locked, profile, *folders, mod_id, DeployFolder::maps, maps);
  for (const auto& name : *staged) {
    // The same name serves as source and target, so no load order enters a map file's name.
    if (auto error = deployment.copy(name, name)) {
      return fail(io_error_message(fmt::format("Failed to copy map file '{}' to maps folder.", name), error));
    }
  }
  return deployment.commit();
}

Result<> withdraw_map(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id) {
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto maps = maps_folder_for_profile(state, profile);
  // Without a maps folder there is nothing to take out, so the call succeeds without reading the
  // record.
  if (!path_exists(maps)) return {};

  return withdraw_recorded(ops, folders->mods, load_deploy_record(state, profile, folders->mods),
                           DeployFolder::maps, maps,
                           [&](const DeployedFile& file) { return file.mod_id == mod_id; });
}

Result<> disable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  // The read lock is held for the whole withdrawal, because the temporary lives until the
  // statement ends.
  return withdraw_map(*state.read(), ops, profile, mod_id);
}

}  // namespace korvash
