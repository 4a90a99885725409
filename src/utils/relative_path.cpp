#include "utils/relative_path.hpp"

#include <algorithm>
#include <string>

namespace korvash {
namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool has_drive_prefix(std::string_view path) {
  return path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':';
}

// Manifest texts are UTF-8 on every system, so components are handed over as UTF-8.
std::filesystem::path utf8_path(std::string_view text) {
  return std::u8string(text.begin(), text.end());
}

}  // namespace

std::optional<std::filesystem::path> join_relative_path(const std::filesystem::path& folder,
                                                        std::string_view relative) {
  // The system would cut the name at a NUL, and what is left may be a ".." the check below never saw.
  if (relative.find('\0') != std::string_view::npos) return std::nullopt;
  if (!relative.empty() && is_separator(relative.front())) return std::nullopt;

  std::filesystem::path joined = folder;
  bool names_an_entry = false;
  for (std::size_t start = 0; start <= relative.size();) {
    auto end = std::min(relative.find_first_of("/\\", start), relative.size());
    auto component = relative.substr(start, end - start);
    // A drive prefix further in would still replace the whole path when joined on Windows.
    if (component == ".." || has_drive_prefix(component)) return std::nullopt;
    if (!component.empty() && component != ".") {
      joined /= utf8_path(component);
      names_an_entry = true;
    }
    start = end + 1;
  }
  if (!names_an_entry) return std::nullopt;
  return joined;
}

}  // namespace korvash
