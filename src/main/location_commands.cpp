#include "main/location_commands.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "main/profile_resolution.hpp"
#include "main/settings_file.hpp"
#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/file_handle.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProbeName = ".k7_write_test";
constexpr std::string_view kProbeContent = "probe";

// Writes the probe file and gives the system's text when that fails.
Result<> write_probe(const fs::path& probe) {
  auto file = create_file_for_write(probe);
  if (!file) return fail(platform::os_error_text(file.error()));
  if (std::fwrite(kProbeContent.data(), 1, kProbeContent.size(), file->get()) != kProbeContent.size()) {
    return fail(platform::last_os_error_text());
  }
  if (auto error = close_file(std::move(*file))) return fail(platform::os_error_text(error));
  return {};
}

// A folder that the player picks may sit where the launcher cannot write; find out before storing it.
Result<> probe_writable(const std::string& path) {
  const fs::path folder(path);
  std::error_code ignored;
  // A failure here shows in the probe below.
  fs::create_directories(folder, ignored);
  const auto probe = folder / kProbeName;
  auto written = write_probe(probe);
  if (!written) {
    return fail(fmt::format(
        "Cannot write to the selected folder:\n{}\n\n{}\n\n"
        "This can happen if the folder is in a protected location (e.g. Program Files), or if Windows "
        "Controlled Folder Access is blocking the launcher.\n"
        "Try choosing a folder under your user directory, or add an exclusion in Windows Security > "
        "Virus & threat protection > Ransomware protection.",
        path, written.error()));
  }
  fs::remove(probe, ignored);
  return {};
}

}  // namespace

Result<> set_download_location(State& shared_state, std::optional<std::string> path) {
  auto state = shared_state.write();
  if (auto ready = require_launcher_folders(*state); !ready) return ready;
  if (path) state->settings.download_location = std::move(*path);
  state->settings.initialized = true;
  if (auto created = create_download_dir(*state); !created) return created;
  return save_settings(*state);
}

Result<> set_profile_location(State& shared_state, std::string profile, std::string path) {
  if (auto ready = require_launcher_folders(*shared_state.read()); !ready) return ready;
  if (!path.empty()) {
    if (auto writable = probe_writable(path); !writable) return writable;
  }
  auto state = shared_state.write();
  state->settings.profile_locations[std::move(profile)] = std::move(path);
  state->settings.initialized = true;
  return save_settings(*state);
}

Result<bool> is_dir_empty(std::string path) {
  std::error_code error;
  fs::directory_iterator listing(path, error);
  // A folder that cannot be listed, or whose first entry cannot be read, does not count as empty.
  if (error) return false;
  return listing == fs::directory_iterator();
}

Result<std::string> get_download_location(const State& state) {
  return state.read()->settings.download_location;
}

Result<std::string> get_profile_location(const State& shared_state, std::string profile) {
  const auto state = shared_state.read();
  if (auto ready = require_launcher_folders(*state); !ready) return fail(ready.error());
  // A stored location came from JSON text, so it comes back unchanged; only the default folder may hold
  // bytes that are not text.
  return platform::path_text_lossy(install_folder(*state, profile));
}

Result<bool> exists(const State& state, Services& services, std::string app_name, std::string profile) {
  auto resolved = get_profile(state, services, std::move(app_name), std::move(profile));
  if (!resolved) return fail(std::move(resolved.error()));
  return (*resolved)->exists();
}

Result<> reveal_folder(const State& state, Services& services, std::string app_name, std::string profile) {
  auto resolved = get_profile(state, services, std::move(app_name), std::move(profile));
  if (!resolved) return fail(std::move(resolved.error()));
  return (*resolved)->reveal_folder();
}

Result<std::string> get_install_path(const State& state, Services& services, std::string app_name,
                                     std::string profile) {
  auto resolved = get_profile(state, services, std::move(app_name), std::move(profile));
  if (!resolved) return fail(std::move(resolved.error()));
  return (*resolved)->get_install_path();
}

}  // namespace korvash
