/*
 * Linux versions of the file-writing helpers, built on open, mkostemp, write, fsync and close,
 * with each descriptor opened close-on-exec. write_to_disk chains them: it writes everything,
 * fsyncs, then closes through close_reporting, keeping the first error in that order.
 */
#include "platform/file_writing.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/os_error.hpp"

namespace korvash::platform {

std::expected<UniqueFd, std::error_code> create_for_writing(const std::filesystem::path& path,
                                                            std::filesystem::perms permissions) {
  UniqueFd file(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(permissions)));
  if (!file) return std::unexpected(last_os_error());
  return file;
}

std::expected<UniqueFile, std::error_code> create_unique_file(const std::filesystem::path& folder,
                                                              std::string_view prefix,
                                                              std::filesystem::perms permissions) {
  // mkostemp replaces the six trailing Xs in place, so the name must be a writable buffer ending
  // in them.
  std::string name = (folder / (std::string(prefix) + "XXXXXX")).native();
  UniqueFd file(::mkostemp(name.data(), O_CLOEXEC));
  if (!file) return std::unexpected(last_os_error());
  // mkostemp makes the file readable by its owner alone, whatever the caller's files are meant to be.
  if (::fchmod(file.get(), static_cast<mode_t>(permissions)) != 0) {
    // The error is taken before unlink can change errno, and the file is then removed so a failed
    // permission change leaves nothing behind.
    const std::error_code error = last_os_error();
    ::unlink(name.c_str());
    return std::unexpected(error);
  }
  return UniqueFile{std::move(file), std::filesystem::path(std::move(name))};
}

std::error_code write_all(const UniqueFd& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
    if (written < 0) {
      // An interrupted write is retried; a short write just moves past the bytes already written.
      if (errno == EINTR) continue;
      return last_os_error();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code close_reporting(UniqueFd file) {
  // release() hands the descriptor to close, so the UniqueFd does not close it a second time.
  if (::close(file.release()) != 0) return last_os_error();
  return {};
}

std::error_code write_to_disk(UniqueFd file, std::string_view bytes) {
  std::error_code error = write_all(file, bytes);
  if (!error && ::fsync(file.get()) != 0) error = last_os_error();
  if (auto closed = close_reporting(std::move(file)); closed && !error) error = closed;
  return error;
}

}  // namespace korvash::platform
