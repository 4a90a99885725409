/*
 * Best-effort deletions that judge a path by symlink_status, so a link counts as itself, and that
 * ignore every error.
 */
#include "app_profile/k7/file_removal.hpp"

#include <system_error>

namespace korvash::k7 {

namespace fs = std::filesystem;

void remove_file_if_present(const fs::path& path) {
  std::error_code ignored;
  if (fs::is_directory(fs::symlink_status(path, ignored))) return;
  fs::remove(path, ignored);
}

void remove_folder_if_empty(const fs::path& folder) {
  std::error_code ignored;
  if (fs::is_directory(fs::symlink_status(folder, ignored)) && fs::is_empty(folder, ignored)) {
    fs::remove(folder, ignored);
  }
}

}  // namespace korvash::k7
