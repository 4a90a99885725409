#include "main/profile_resolution.hpp"

#include <fmt/format.h>

#include "app_profile/k7/korvash_profile.hpp"
#include "main/editions.hpp"
#include "utils/plain_component.hpp"

namespace korvash {
namespace {

std::string_view default_folder_name(std::string_view profile_id) {
  if (auto edition = edition_by_profile_id(profile_id)) return edition->default_folder;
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

AppProfilePtr make_korvash_profile(const LauncherState& state, const std::string& profile_id,
                                   Services* services) {
  k7::ProfileServices profile_services;
  if (services != nullptr) {
    profile_services.blocking_pool = &services->blocking_pool;
    profile_services.running_games = services->running_games.get();
  }
  return std::make_unique<k7::KorvashProfile>(install_folder(state, profile_id), state.temp_dir,
                                              profile_services, default_install_folder(state, profile_id));
}

Result<AppProfilePtr> get_profile(const State& state, Services& services, std::string app_name,
                                  std::string profile) {
  // The application name alone selects the implementation, compared exactly.
  if (app_name != "Korvash") return fail(fmt::format("Unknown app profile `{}`.", app_name));
  // An unknown id names a folder inside the application data folder, which installs empty and
  // uninstalls delete from: it must not reach any other folder.
  if (auto plain = check_plain_component(profile, "profile id"); !plain) return fail(plain.error());
  const auto fields = state.read();
  if (auto ready = require_launcher_folders(*fields); !ready) return fail(ready.error());
  return make_korvash_profile(*fields, profile, &services);
}

}  // namespace korvash
