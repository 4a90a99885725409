#include "main/init.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/editions.hpp"
#include "main/profile_resolution.hpp"
#include "main/settings_file.hpp"
#include "main/version_commands.hpp"
#include "platform/known_folders.hpp"
#include "platform/os_error.hpp"
#include "utils/directories.hpp"
#include "utils/file_handle.hpp"
#include "utils/unreadable_file.hpp"
#include "utils/whole_file.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

Result<> set_launcher_folders(LauncherState& state) {
  // All three of the user's folders must be known, though only the local one is kept.
  auto local = platform::local_app_data_dir();
  if (!platform::home_dir() || !platform::roaming_app_data_dir() || !local) {
    return fail("Failed to get directories.");
  }
  state.base_dir = std::move(*local);
  state.root_dir = state.base_dir / "Korvash";
  state.launcher_dir = state.root_dir / "Launcher";
  state.temp_dir = state.launcher_dir / "Temp";
  return {};
}

// The settings in the file; the error says why they cannot be read.
Result<Settings> read_settings(std::FILE* file) {
  const auto text = read_whole_file(file);
  if (!text) return fail(platform::os_error_text(text.error()));
  return parse_settings(*text);
}

// A missing file, or one that cannot be read or parsed, gives the defaults, which are written in its
// place. An unreadable file is moved aside first: it may hold every install location and version.
Result<> load_settings(LauncherState& state) {
  const auto path = settings_file_path(state);
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::exists(status)) return reset_settings(state);

  auto file = open_file_for_read(path);
  if (!file) return fail("Failed to open settings.json file.\n" + platform::os_error_text(file.error()));
  auto settings = read_settings(file->get());
  file->reset();
  if (!settings) {
    if (auto kept = set_aside_unreadable(path, settings.error()); !kept) return fail(kept.error());
    return reset_settings(state);
  }
  state.settings = std::move(*settings);
  return {};
}

// Returns whether a version was recorded.
bool record_missing_versions(LauncherState& state) {
  bool recorded = false;
  for (const Edition& edition : kEditions) {
    const std::string id(edition.profile_id);
    if (recorded_version(state, id)) continue;
    auto profile = make_korvash_profile(state, id);
    if (!profile->exists()) continue;
    // A failed detection leaves the edition as it was.
    auto version = profile->detect_installed_version();
    if (version && *version) {
      state.settings.profile_versions[id] = std::move(**version);
      recorded = true;
    }
  }
  return recorded;
}

}  // namespace

Result<> init(State& shared_state) {
  // Held to the end: commands that arrive meanwhile wait for the folders and settings.
  auto state = shared_state.write();
  if (auto set = set_launcher_folders(*state); !set) return set;

  std::error_code error;
  fs::create_directories(state->launcher_dir, error);
  if (error) return fail("Failed to create launcher directory.\n" + platform::os_error_text(error));

  if (auto loaded = load_settings(*state); !loaded) return loaded;
  if (auto created = create_download_dir(*state); !created) return created;
  if (auto emptied = recreate_dir(state->temp_dir); !emptied) return emptied;

  // The versions are known for this run whether or not they could be saved.
  if (record_missing_versions(*state)) (void)save_settings(*state);
  return {};
}

}  // namespace korvash
