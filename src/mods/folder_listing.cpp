/*
 * Wraps std::filesystem reads in error codes so that nothing here throws: a path's existence
 * becomes a bool, and a folder's listing becomes its regular file names or the error of opening
 * the folder.
 */
#include "mods/folder_listing.hpp"

#include "platform/path_text.hpp"

namespace korvash {

namespace fs = std::filesystem;

bool path_exists(const fs::path& path) {
  std::error_code unreadable;
  return fs::status(path, unreadable).type() != fs::file_type::none && !unreadable;
}

std::expected<std::vector<std::string>, std::error_code> list_file_names(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return std::unexpected(error);
  std::vector<std::string> names;
  // A step that fails ends the listing with what was read so far.
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::error_code unreadable;
    // An entry whose status cannot be read is skipped, and the listing goes on.
    if (!fs::is_regular_file(entries->status(unreadable)) || unreadable) continue;
    if (auto name = platform::path_text(entries->path().filename())) names.push_back(std::move(*name));
  }
  return names;
}

}  // namespace korvash
