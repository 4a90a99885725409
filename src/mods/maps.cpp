#include "mods/maps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <vector>

#include "mods/deployed_copy.hpp"
#include "utils/file_ops.hpp"
#include "utils/file_ops.hpp"
#include "mods/folder_deployment.hpp"
#include "mods/folder_listing.hpp"
#include "mods/mod_folders.hpp"
#include "mods/name_case.hpp"
#include "mods/withdrawal.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/io_error.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// What the map deployed, by lower-cased name: every staged file, whatever its ending, else what the
// manifest records for it.
std::map<std::string, DeployedFrom> map_copies(const ModFolders& folders, const std::string& mod_id) {
  std::map<std::string, DeployedFrom> copies;
  if (auto staged = list_file_names(folders.staging)) {
    for (const auto& name : *staged)
      copies.emplace(lower_case(name), DeployedFrom{.staged = folders.staging / name});
  }
  if (!copies.empty()) return copies;
  for (const auto& file : manifest_files(folders.mods, mod_id))
    copies.emplace(lower_case(file.filename), recorded(file));
  return copies;
}

}  // namespace

fs::path maps_folder_for_profile(const LauncherState& state, const std::string& profile) {
  return game_folder_for_profile(state, profile) / "maps";
}

Result<> enable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  auto locked = state.read();
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto maps = maps_folder_for_profile(*locked, profile);
  const auto& staging = folders->staging;

  if (!path_exists(staging))
    return fail(fmt::format("Map directory not found: {}", platform::path_text_lossy(staging)));
  if (auto error = ops.create_directories(maps)) {
    return fail(io_error_message("Failed to create maps folder.", error));
  }
  auto staged = list_file_names(staging);
  if (!staged)
    return fail(fmt::format("Failed to read map directory: {}", platform::os_error_text(staged.error())));

  FolderDeployment deployment(ops, maps, FolderDeployment::Replaced::kept_as_originals);
  for (const auto& name : *staged) {
    if (auto error = deployment.copy(staging / name, name)) {
      return fail(io_error_message(fmt::format("Failed to copy map file '{}' to maps folder.", name), error));
    }
  }
  deployment.commit();
  return {};
}

Result<> withdraw_map(const LauncherState& state, FileOps& ops, const std::string& profile,
                      const std::string& mod_id) {
  auto folders = resolve_mod_folders(state, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  const auto maps = maps_folder_for_profile(state, profile);
  if (!path_exists(maps)) return {};

  const auto deployed = map_copies(*folders, mod_id);
  auto listed = list_file_names(maps);
  if (!listed) return {};
  // Only the map's own copies go: a file of the player's that has a map file's name stays.
  std::vector<std::string> copies;
  std::ranges::copy_if(*listed, std::back_inserter(copies), [&](const auto& name) {
    auto from = deployed.find(lower_case(name));
    return from != deployed.end() && is_deployed_copy(maps / name, from->second);
  });
  return remove_all_or_nothing(ops, maps, copies);
}

Result<> disable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  return withdraw_map(*state.read(), ops, profile, mod_id);
}

}  // namespace korvash
