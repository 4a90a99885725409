#pragma once

#include <filesystem>

#include "core/state.hpp"

namespace korvash::testing {

// Gives `state` the folders that `init` would give it with `base` as the local application data folder,
// and creates the launcher's folders, without reading or writing settings.json.
inline void set_launcher_folders(State& state, const std::filesystem::path& base) {
  auto fields = state.write();
  fields->base_dir = base;
  fields->root_dir = base / "Korvash";
  fields->launcher_dir = fields->root_dir / "Launcher";
  fields->temp_dir = fields->launcher_dir / "Temp";
  std::filesystem::create_directories(fields->temp_dir);
}

}  // namespace korvash::testing
