#include "main/settings_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/os_error.hpp"

namespace korvash {
namespace {

Result<> write_settings_text(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(platform::last_os_error_text());
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::fsync(fd) != 0) return fail(platform::last_os_error_text());
  return {};
}

}  // namespace

std::filesystem::path settings_file_path(const LauncherState& state) {
  return state.launcher_dir / "settings.json";
}

Result<> save_settings(const LauncherState& state) {
  if (auto ready = require_launcher_folders(state); !ready) return ready;
  // The new text goes to a file beside settings.json that then replaces it in one rename, so a failed
  // or interrupted save leaves the previous file whole.
  const auto target = settings_file_path(state);
  const auto temporary = state.launcher_dir / ".settings.json.tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Failed to create settings file.\n" + platform::last_os_error_text());

  auto written = write_settings_text(fd, serialize_settings(state.settings));
  if (::close(fd) != 0 && written) written = fail(platform::last_os_error_text());
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0)
    written = fail(platform::last_os_error_text());
  if (!written) {
    ::unlink(temporary.c_str());
    return fail("Failed to write to settings file.\n" + written.error());
  }
  return {};
}

Result<> create_download_dir(LauncherState& state) {
  state.download_dir = std::filesystem::path(state.settings.download_location);
  if (state.download_dir.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(state.download_dir, error);
  if (error) return fail("Failed to create Korvash directory.\n" + platform::os_error_text(error));
  return {};
}

Result<> reset_settings(LauncherState& state) {
  state.settings = Settings{.download_location = state.root_dir.string(), .initialized = false};
  return save_settings(state);
}

}  // namespace korvash
