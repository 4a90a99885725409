/*
 * Finds a stored file by exact, case-sensitive path with a linear scan, returning the first match.
 */
#include "framework/scheme/embedded_file.hpp"

#include <algorithm>

namespace korvash::framework {

const EmbeddedFile* find_embedded_file(std::span<const EmbeddedFile> files, std::string_view path) {
  auto found = std::ranges::find(files, path, &EmbeddedFile::path);
  return found == files.end() ? nullptr : &*found;
}

}  // namespace korvash::framework
