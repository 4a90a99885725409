#include "mods/maps.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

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

fs::path maps_folder_for_profile(const LauncherState& state, const std::string& profile) {
  return game_folder_for_profile(state, profile) / "maps";
}

std::set<std::string> lowered(const std::vector<std::string>& names) {
  std::set<std::string> result;
  for (const auto& name : names) result.insert(lower_case(name));
  return result;
}

// The map's names: every staged file, whatever its ending, else what the manifest lists for it.
std::set<std::string> map_file_names(const ModFolders& folders, const std::string& mod_id) {
  std::set<std::string> names;
  if (auto staged = list_file_names(folders.staging)) names = lowered(*staged);
  if (names.empty()) names = lowered(manifest_file_names(folders.mods, mod_id));
  return names;
}

}  // namespace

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

  const auto names = map_file_names(*folders, mod_id);
  auto listed = list_file_names(maps);
  if (!listed) return {};
  std::vector<std::string> copies;
  std::ranges::copy_if(*listed, std::back_inserter(copies),
                       [&](const auto& name) { return names.contains(lower_case(name)); });
  return remove_all_or_nothing(ops, maps, copies);
}

Result<> disable_map(const State& state, FileOps& ops, std::string profile, std::string mod_id) {
  return withdraw_map(*state.read(), ops, profile, mod_id);
}

}  // namespace korvash
