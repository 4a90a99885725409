#pragma once

#include "base/result.hpp"
#include "core/state.hpp"

namespace korvash {

// Fills the state as the page starts: fixes the launcher's folders, loads settings.json (the defaults
// when it is missing or unreadable), creates the download folder, empties Temp and records the version
// of each edition on disk that has none recorded. Holds the state's write lock for its whole run.
Result<> init(State& state);

}  // namespace korvash
