/*
 * Works out where an edition is installed. A stored location from the settings wins; otherwise the
 * folder is one under the state's base folder, named from the edition table.
 */
#include "core/install_folders.hpp"

#include "core/editions.hpp"

namespace korvash {
namespace {

std::string_view default_folder_name(std::string_view profile_id) {
  if (auto edition = edition_by_profile_id(profile_id)) return edition->default_folder;
  // An unknown id such as "custom" gives `base_dir / "custom"`.
  return profile_id;
}

}  // namespace

std::filesystem::path default_install_folder(const LauncherState& state, const std::string& profile_id) {
  return state.base_dir / default_folder_name(profile_id);
}

std::filesystem::path install_folder(const LauncherState& state, const std::string& profile_id) {
  auto stored = state.settings.profile_locations.find(profile_id);
  if (stored != state.settings.profile_locations.end() && !stored->second.empty()) {
    return std::filesystem::path(stored->second);
  }
  return default_install_folder(state, profile_id);
}

}  // namespace korvash
