#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/state.hpp"
#include "core/services.hpp"

namespace korvash {

// The installed version of an edition as the launcher records it in its settings. `app_name` is taken
// for the page's sake where the record does not depend on it.

// The version recorded for an edition; none when it is missing or empty.
std::optional<std::string> recorded_version(const LauncherState& state, const std::string& profile);

// The recorded version. The disk is not examined.
Result<std::optional<std::string>> get_installed_version(const State& state, std::string app_name,
                                                         std::string profile);

// Records `version` (any text, an empty one too) and saves.
Result<> save_installed_version(State& state, std::string app_name, std::string profile, std::string version);

// The recorded version, else the one the edition's files show, which is then recorded.
Result<std::optional<std::string>> detect_installed_version(State& state, Services& services,
                                                            std::string app_name, std::string profile);

}  // namespace korvash
