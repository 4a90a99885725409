#include "main/version_commands.hpp"

#include "main/profile_resolution.hpp"
#include "main/settings_file.hpp"

namespace korvash {

std::optional<std::string> recorded_version(const LauncherState& state, const std::string& profile) {
  auto recorded = state.settings.profile_versions.find(profile);
  if (recorded == state.settings.profile_versions.end() || recorded->second.empty()) return std::nullopt;
  return recorded->second;
}

Result<std::optional<std::string>> get_installed_version(const State& state, std::string,
                                                         std::string profile) {
  return recorded_version(*state.read(), profile);
}

Result<> save_installed_version(State& shared_state, std::string, std::string profile, std::string version) {
  auto state = shared_state.write();
  if (auto ready = require_launcher_folders(*state); !ready) return ready;
  state->settings.profile_versions[std::move(profile)] = std::move(version);
  return save_settings(*state);
}

Result<std::optional<std::string>> detect_installed_version(State& shared_state, Services& services,
                                                            std::string app_name, std::string profile) {
  if (auto recorded = recorded_version(*shared_state.read(), profile)) return recorded;

  // The files are examined without the lock; another command may record a version meanwhile, and the
  // one found here then replaces it.
  auto resolved = get_profile(shared_state, services, std::move(app_name), profile);
  if (!resolved) return fail(std::move(resolved.error()));
  auto detected = (*resolved)->detect_installed_version();
  if (!detected || !*detected) return detected;

  auto state = shared_state.write();
  state->settings.profile_versions[std::move(profile)] = **detected;
  // The version is known whether or not it could be saved.
  (void)save_settings(*state);
  return detected;
}

}  // namespace korvash
