/*
 * Reads an open stream's current size with fstat on its descriptor; a failing fstat gives none.
 */
#include "platform/open_file_size.hpp"

#include <sys/stat.h>

namespace korvash::platform {

std::optional<std::uint64_t> open_file_size(std::FILE* file) {
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace korvash::platform
