/*
 * Each edition command resolves the profile from the shared state and services, then hands the
 * work to that profile. A resolution failure becomes the command's error.
 */
#include "main/edition_commands.hpp"

#include "main/profile_resolution.hpp"
#include "main/settings_file.hpp"

namespace korvash {

Result<> download_and_install(State& state, Services& services, AppHandlePtr app, std::string app_name,
                              std::string profile, std::vector<std::string> zip_urls,
                              std::vector<std::string> sig_urls) {
  // Started before the profile is resolved. A cancel sent earlier is wiped by this call, and one
  // sent after it reaches this run even during resolution.
  const CancelFlag cancel = start_cancellable_run(*state.read());
  auto resolved = get_profile(state, services, std::move(app_name), std::move(profile));
  if (!resolved) return fail(std::move(resolved.error()));
  // The flag is passed by reference, so a later cancel_task is seen by the running install.
  return (*resolved)->download_and_install(*app, zip_urls, sig_urls, *cancel);
}

Result<PatchResult> patch_update(State& state, Services& services, AppHandlePtr app, std::string app_name,
                                 std::string profile, std::string manifest_url) {
  const CancelFlag cancel = start_cancellable_run(*state.read());
  auto resolved = get_profile(state, services, std::move(app_name), std::move(profile));
  if (!resolved) return fail(std::move(resolved.error()));
  return (*resolved)->patch_update(*app, manifest_url, *cancel);
}

// No cancel flag is taken here, so cancel_task does not reach a verification.
Result<bool> verify_files(State& state, Services& services, AppHandlePtr app, std::string app_name,
                          std::string profile, std::string manifest_url) {
  auto resolved = get_profile(state, services, std::move(app_name), std::move(profile));
  if (!resolved) return fail(std::move(resolved.error()));
  return (*resolved)->verify_files(*app, manifest_url);
}

Result<> uninstall(State& state, Services& services, std::string app_name, std::string profile,
                   std::string manifest_url) {
  // The profile id is copied, not moved, because it is still needed afterwards as the key to
  // erase.
  auto resolved = get_profile(state, services, std::move(app_name), profile);
  if (!resolved) return fail(std::move(resolved.error()));
  // A failed removal returns before the settings are touched, so the version stays recorded.
  if (auto removed = (*resolved)->uninstall(manifest_url); !removed) return removed;

  // The write lock is taken only after the removal, so the long uninstall runs without it. Erasing
  // an id that has no recorded version does nothing.
  auto fields = state.write();
  fields->settings.profile_versions.erase(profile);
  // The edition is gone whether or not the settings file could be rewritten.
  (void)save_settings(*fields);
  return {};
}

Result<> cancel_task(const State& state) {
  // With nothing running, the flag stays set until the next install or patch clears it.
  state.read()->cancel_flag->store(true);
  return {};
}

}  // namespace korvash
