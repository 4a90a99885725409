/*
 * Creates a fresh folder under `parent` through mkdtemp, which replaces the trailing XXXXXX of the
 * pattern in place.
 */
#include "platform/unique_folder.hpp"

#include <cstdlib>
#include <string>

#include "platform/os_error.hpp"

namespace korvash::platform {

std::expected<std::filesystem::path, std::error_code> create_unique_folder(
    const std::filesystem::path& parent, std::string_view prefix) {
  std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).native();
  // mkdtemp writes the chosen name into the string's own storage, so `pattern` afterwards holds
  // the new path.
  if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(last_os_error());
  return std::filesystem::path(pattern);
}

}  // namespace korvash::platform
