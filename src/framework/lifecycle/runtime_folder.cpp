#include "framework/lifecycle/runtime_folder.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/known_folders.hpp"
#include "platform/os_error.hpp"
#include "platform/unique_fd.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using platform::UniqueFd;

constexpr std::string_view kMarkerName = "runtime-folder";

std::optional<fs::path> absolute_env_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0' || *value != '/') return std::nullopt;
  return fs::path(value);
}

// What lstat says about the entry itself, links not followed; none when there is nothing.
Result<std::optional<struct stat>> entry_info(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return info;
  if (errno == ENOENT) return std::nullopt;
  return fail(fmt::format("Cannot read {}: {}", path.string(), platform::last_os_error_text()));
}

bool owned_and_closed_to_writers(const struct stat& info) {
  return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The program's own folder in the user's data folder, which holds the marker. Others must not be able
// to write there, or they could point the marker at a folder of their choosing.
Result<fs::path> marker_folder(std::string_view app_id) {
  auto data = platform::local_app_data_dir();
  if (!data) return fail("Cannot place the runtime folder: neither XDG_RUNTIME_DIR nor HOME is set.");
  const auto folder = *data / app_id;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return fail(fmt::format("Cannot create {}: {}", folder.string(), platform::os_error_text(error)));
  auto info = entry_info(folder);
  if (!info) return std::unexpected(info.error());
  if (!*info || !S_ISDIR((*info)->st_mode) || !owned_and_closed_to_writers(**info)) {
    return fail(fmt::format("The folder {} is not this user's alone.", folder.string()));
  }
  return folder;
}

// The folder the marker names: none when there is no marker.
Result<std::optional<fs::path>> read_marker(const fs::path& marker) {
  auto info = entry_info(marker);
  if (!info) return std::unexpected(info.error());
  if (!*info) return std::nullopt;
  if (!S_ISREG((*info)->st_mode) || !owned_and_closed_to_writers(**info)) {
    return fail(fmt::format("The marker {} is not this user's alone.", marker.string()));
  }
  UniqueFd file(::open(marker.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  char text[4096];
  const auto count = file ? ::read(file.get(), text, sizeof text) : -1;
  if (count < 0)
    return fail(fmt::format("Cannot read {}: {}", marker.string(), platform::last_os_error_text()));
  fs::path folder(std::string(text, static_cast<std::size_t>(count)));
  if (!folder.is_absolute()) return fail(fmt::format("The marker {} names no folder.", marker.string()));
  return folder;
}

// The marker is replaced in one rename, so a later start reads the old text or the new one whole.
Result<> write_marker(const fs::path& marker, const fs::path& folder) {
  auto temporary = marker;
  temporary += ".new";
  UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  const auto& text = folder.native();
  const bool written = file &&
                       ::write(file.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       ::close(file.release()) == 0 && ::rename(temporary.c_str(), marker.c_str()) == 0;
  if (!written) {
    auto why = platform::last_os_error_text();
    ::unlink(temporary.c_str());
    return fail(fmt::format("Cannot write {}: {}", marker.string(), why));
  }
  return {};
}

// A new folder of a name nobody can know in advance, made private to this user by mkdtemp itself.
Result<fs::path> make_runtime_folder(std::string_view app_id) {
  const auto temp = absolute_env_path("TMPDIR").value_or("/tmp");
  std::string pattern = (temp / fmt::format("{}-XXXXXX", app_id)).native();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return fail(fmt::format("Cannot create a runtime folder in {}: {}", temp.string(),
                            platform::last_os_error_text()));
  }
  return fs::path(pattern);
}

// A folder found through the marker is used only when it is a folder of this user with mode 0700:
// once ours is gone (a cleaned /tmp), anyone may make one of its name.
Result<bool> usable_runtime_folder(const fs::path& folder, const fs::path& marker) {
  auto info = entry_info(folder);
  if (!info) return std::unexpected(info.error());
  if (!*info) return false;
  if (!S_ISDIR((*info)->st_mode) || (*info)->st_uid != ::geteuid() || ((*info)->st_mode & 07777) != 0700) {
    return fail(fmt::format("The runtime folder {} named by {} is not private to this user.", folder.string(),
                            marker.string()));
  }
  return true;
}

Result<fs::path> marked_runtime_folder(std::string_view app_id) {
  auto folder = marker_folder(app_id);
  if (!folder) return std::unexpected(folder.error());
  const auto marker = *folder / kMarkerName;
  // Two starts at one moment must settle on one folder: the marker is read and written under a lock.
  const auto lock_path = *folder / fmt::format("{}.lock", kMarkerName);
  UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock || ::flock(lock.get(), LOCK_EX) != 0) {
    return fail(fmt::format("Cannot lock {}: {}", lock_path.string(), platform::last_os_error_text()));
  }

  auto marked = read_marker(marker);
  if (!marked) return std::unexpected(marked.error());
  if (*marked) {
    auto usable = usable_runtime_folder(**marked, marker);
    if (!usable) return std::unexpected(usable.error());
    if (*usable) return **marked;
  }
  auto made = make_runtime_folder(app_id);
  if (!made) return made;
  if (auto written = write_marker(marker, *made); !written) {
    ::rmdir(made->c_str());
    return std::unexpected(written.error());
  }
  return made;
}

}  // namespace

Result<fs::path> runtime_folder(std::string_view app_id) {
  if (auto runtime = absolute_env_path("XDG_RUNTIME_DIR")) return *runtime;
  return marked_runtime_folder(app_id);
}

}  // namespace korvash::framework
