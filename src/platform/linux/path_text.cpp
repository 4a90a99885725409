#include "platform/path_text.hpp"

#include <unicode/unistr.h>

namespace korvash::platform {

// Paths here are bytes, meant to be UTF-8 but not checked by the system.

std::optional<std::string> path_text(const std::filesystem::path& path) {
  auto text = path_text_lossy(path);
  // Decoding replaces only invalid sequences, so valid text comes back unchanged.
  if (text != path.native()) return std::nullopt;
  return text;
}

std::string path_text_lossy(const std::filesystem::path& path) {
  std::string text;
  icu::UnicodeString::fromUTF8(path.native()).toUTF8String(text);
  return text;
}

}  // namespace korvash::platform
