/*
 * Chooses the folder for the program's per-login files. An absolute $XDG_RUNTIME_DIR is used as
 * given. Otherwise it uses "<app id>-<euid>" under an absolute $TMPDIR or "/tmp", for example
 * "/tmp/korvash-1000", created with mode 0700 and then checked.
 */
#include "framework/runtime_folder.hpp"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/os_error.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> absolute_env_path(const char* name) {
  const char* value = std::getenv(name);
  // A relative or empty value counts as unset, so the fallback applies.
  if (value == nullptr || *value == '\0' || *value != '/') return std::nullopt;
  return fs::path(value);
}

Result<fs::path> private_folder(const fs::path& folder) {
  // EEXIST is accepted because the folder may remain from an earlier start; the checks below still
  // judge it.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return fail(fmt::format("Cannot create the runtime folder {}: {}", folder.string(),
                            platform::last_os_error_text()));
  }
  struct stat info {};
  // lstat does not follow links, so a symlink planted at the name fails S_ISDIR and is refused.
  if (::lstat(folder.c_str(), &info) != 0) {
    return fail(fmt::format("Cannot read the runtime folder {}: {}", folder.string(),
                            platform::last_os_error_text()));
  }
  // The folder must be a directory owned by the effective user with no group or other permission
  // bits.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    return fail(fmt::format("The runtime folder {} is not private to this user.", folder.string()));
  }
  return folder;
}

}  // namespace

Result<fs::path> runtime_folder(std::string_view app_id) {
  if (auto runtime = absolute_env_path("XDG_RUNTIME_DIR")) return *runtime;
  auto temp = absolute_env_path("TMPDIR").value_or("/tmp");
  return private_folder(temp / fmt::format("{}-{}", app_id, ::geteuid()));
}

}  // namespace korvash::framework
