#pragma once

#include <string>
#include <vector>

#include "app_profile/patch_result.hpp"
#include "base/result.hpp"
#include "core/state.hpp"
#include "core/services.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

// The long operations on one edition, each running its profile's operation on the calling thread with
// no lock held, and the command that asks the running one to stop. Install and patch clear the shared
// cancel flag when they start and keep a reference to it for their run; a cancelled run fails with
// "CANCELLED".

Result<> download_and_install(State& state, Services& services, AppHandlePtr app, std::string app_name,
                              std::string profile, std::vector<std::string> zip_urls,
                              std::vector<std::string> sig_urls);

Result<PatchResult> patch_update(State& state, Services& services, AppHandlePtr app, std::string app_name,
                                 std::string profile, std::string manifest_url);

// True when a file the remote manifest lists is missing, so a repair is needed.
Result<bool> verify_files(State& state, Services& services, AppHandlePtr app, std::string app_name,
                          std::string profile, std::string manifest_url);

// After a successful uninstall the edition's recorded version is dropped and the settings are saved.
Result<> uninstall(State& state, Services& services, std::string app_name, std::string profile,
                   std::string manifest_url);

// Sets the cancel flag, whether or not anything runs.
Result<> cancel_task(const State& state);

}  // namespace korvash
