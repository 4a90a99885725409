#include "platform/path_text.hpp"

#include "base/utf8_text.hpp"

namespace korvash::platform {

// Paths here are bytes, meant to be UTF-8 but not checked by the system.

std::optional<std::string> path_text(const std::filesystem::path& path) {
  if (!is_valid_utf8(path.native())) return std::nullopt;
  return path.native();
}

std::string path_text_lossy(const std::filesystem::path& path) {
  return decode_utf8_lossy(path.native());
}

}  // namespace korvash::platform
