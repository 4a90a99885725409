/*
 * Asks fstat on the stream's descriptor for its size and whether it is a folder; a failing call
 * comes back as errno in the system category.
 */
#include "platform/open_file_status.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace korvash::platform {

std::expected<OpenFileStatus, std::error_code> open_file_status(std::FILE* file) {
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0)
    return std::unexpected(std::error_code(errno, std::system_category()));
  return OpenFileStatus{.size = static_cast<std::uint64_t>(status.st_size),
                        .is_folder = S_ISDIR(status.st_mode)};
}

}  // namespace korvash::platform
