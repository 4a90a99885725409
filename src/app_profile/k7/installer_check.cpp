/*
 * Checks a downloaded installer in three steps and stops at the first that fails. The file must
 * still exist, two bytes must be readable from it, and they must be the "MZ" that starts a Windows
 * executable.
 */
#include "app_profile/k7/installer_check.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/file_handle.hpp"

namespace korvash::k7 {

namespace fs = std::filesystem;

Result<> check_downloaded_installer(const fs::path& installer, const std::string& url) {
  // The lossy text is enough, since the path only appears in messages.
  const std::string path = platform::path_text_lossy(installer);
  std::error_code error;
  // An error while checking counts as the file being gone, since exists then gives false.
  if (!fs::exists(installer, error)) {
    return fail(fmt::format(
        "Installer was downloaded but the file no longer exists at:\n{}\nThis is likely caused by Windows "
        "Defender or antivirus software quarantining the file. Try adding an exclusion for the Korvash "
        "Launcher folder.",
        path));
  }
  const auto file = open_file_for_read(installer);
  if (!file) {
    return fail(fmt::format("Failed to open downloaded installer for validation.\n{}",
                            platform::os_error_text(file.error())));
  }
  unsigned char header[2] = {};
  // Fewer than two bytes, whether from a short file or a read error, is reported as too small.
  if (std::fread(header, 1, sizeof header, file->get()) < sizeof header) {
    return fail(fmt::format(
        "Downloaded installer is too small to be a valid executable ({}). The file may not exist on the "
        "remote server.",
        path));
  }
  if (header[0] != 'M' || header[1] != 'Z') {
    // The size is only for the message; when it cannot be read, 0 is shown.
    const std::uintmax_t size = fs::file_size(installer, error);
    return fail(fmt::format(
        "Downloaded file is not a valid Windows executable (size: {} bytes, header: {:02X} {:02X}).\nThe "
        "server may have returned an error page instead of the installer.\nURL: {}",
        error ? 0 : size, header[0], header[1], url));
  }
  return {};
}

}  // namespace korvash::k7
