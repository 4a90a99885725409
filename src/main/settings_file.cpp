/*
 * Writes settings.json and sets the download folder from the settings. save_settings writes the
 * whole file through a temporary file and a rename. reset_settings and create_download_dir change
 * the state's fields, and reset_settings ends by saving.
 */
#include "main/settings_file.hpp"

#include <string>
#include <system_error>
#include <utility>

#include "platform/file_writing.hpp"
#include "platform/os_error.hpp"
#include "platform/renames.hpp"

namespace korvash {

std::filesystem::path settings_file_path(const LauncherState& state) {
  return state.launcher_dir / "settings.json";
}

Result<> save_settings(const LauncherState& state) {
  if (auto ready = require_launcher_folders(state); !ready) return ready;
  // The new text goes to a file beside settings.json that then replaces it in one rename, so a failed
  // or interrupted save leaves the previous file whole.
  const auto target = settings_file_path(state);
  const auto temporary = state.launcher_dir / ".settings.json.tmp";
  auto file = platform::create_for_writing(temporary, platform::owner_writes_all_read);
  if (!file) return fail("Failed to create settings file.\n" + platform::os_error_text(file.error()));

  // The rename runs only after the write succeeded. Either error removes the temporary file.
  auto error = platform::write_to_disk(std::move(*file), serialize_settings(state.settings));
  if (!error) error = platform::rename_replacing(temporary, target);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return fail("Failed to write to settings file.\n" + platform::os_error_text(error));
  }
  return {};
}

Result<> create_download_dir(LauncherState& state) {
  // download_dir is set before the empty check, so an empty location clears it and no folder is
  // created.
  state.download_dir = std::filesystem::path(state.settings.download_location);
  if (state.download_dir.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(state.download_dir, error);
  if (error) return fail("Failed to create Korvash directory.\n" + platform::os_error_text(error));
  return {};
}

Result<> reset_settings(LauncherState& state) {
  // The root folder becomes the download location, and is_initialized reports false until a
  // location is chosen again.
  state.settings = Settings{.download_location = state.root_dir.string(), .initialized = false};
  return save_settings(state);
}

}  // namespace korvash
