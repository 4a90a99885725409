#include "main/profile_resolution.hpp"

#include <fmt/format.h>

#include "app_profile/k7/korvash_profile.hpp"
#include "core/install_folders.hpp"
#include "utils/plain_component.hpp"

namespace korvash {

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
