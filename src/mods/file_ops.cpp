/*
 * Implements FileOps with POSIX calls and std::filesystem, and lets a ScopedFileOps install
 * another implementation for its lifetime. file_ops() returns the implementation installed last,
 * or else one SystemFileOps created on first use. Each ScopedFileOps restores whatever was current
 * when it was made, so nested scopes have to end in reverse order.
 */
#include "mods/file_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel_copy.hpp"
#include "platform/os_error.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

std::error_code write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write can take fewer bytes than asked: with 10 bytes pending and 4 written, the next pass
    // sends the remaining 6, and an interrupted call is retried.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return platform::last_os_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

class SystemFileOps final : public FileOps {
 public:
  std::error_code create_directories(const fs::path& folder) override {
    std::error_code error;
    fs::create_directories(folder, error);
    return error;
  }

  std::expected<fs::path, std::error_code> create_unique_folder(const fs::path& parent,
                                                                std::string_view prefix) override {
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).native();
    // mkdtemp fills in the six X's in place, so afterwards `pattern` holds the path of the folder
    // it created.
    if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(platform::last_os_error());
    return fs::path(pattern);
  }

  std::error_code copy_file(const fs::path& from, const fs::path& to) override {
    return kernel_copy_file(from, to);
  }

  std::error_code rename_no_replace(const fs::path& from, const fs::path& to) override {
    // With RENAME_NOREPLACE an existing target fails with EEXIST, which is returned as it is; only
    // EINVAL and ENOSYS, a flag that the file system or kernel lacks, lead to the fallback.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return platform::last_os_error();
    // A file system without the flag: look first, then rename. Only a file made in the moment between
    // the two could still be replaced.
    struct stat existing {};
    // lstat looks at a link itself, so even a dangling symbolic link counts as an existing target.
    if (::lstat(to.c_str(), &existing) == 0) return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) != 0) return platform::last_os_error();
    return {};
  }

  std::error_code rename_replacing(const fs::path& from, const fs::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return platform::last_os_error();
    return {};
  }

  std::expected<fs::path, std::error_code> write_temporary_file(const fs::path& target,
                                                                std::string_view bytes) override {
    // The temporary file sits in the target's folder so that the later rename stays on one file
    // system.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(platform::last_os_error());
    std::error_code error = write_all(fd, bytes);
    // mkostemp makes the file readable by its owner alone; the files it stands in for are not private.
    if (!error && ::fchmod(fd, 0644) != 0) error = platform::last_os_error();
    // fsync runs before close and before any rename, so the content is on disk before it can take
    // the target's place.
    if (!error && ::fsync(fd) != 0) error = platform::last_os_error();
    // A close failure is reported only when nothing failed before it, so the first error is the
    // one returned.
    if (::close(fd) != 0 && !error) error = platform::last_os_error();
    if (error) {
      ::unlink(temporary.c_str());
      return std::unexpected(error);
    }
    return fs::path(temporary);
  }

  std::error_code remove(const fs::path& path) override {
    std::error_code error;
    fs::remove(path, error);
    return error;
  }

  std::error_code remove_all(const fs::path& path) override {
    std::error_code error;
    fs::remove_all(path, error);
    return error;
  }
};

// None: the system's.
FileOps* current_ops = nullptr;

}  // namespace

FileOps& system_file_ops() {
  static SystemFileOps ops;
  return ops;
}

FileOps& file_ops() {
  return current_ops != nullptr ? *current_ops : system_file_ops();
}

// previous_ is taken through file_ops(), so the outermost scope restores the system instance
// rather than none, which file_ops() treats the same way.
ScopedFileOps::ScopedFileOps(FileOps& replacement) : previous_(&file_ops()) {
  current_ops = &replacement;
}

ScopedFileOps::~ScopedFileOps() {
  current_ops = previous_;
}

}  // namespace korvash
