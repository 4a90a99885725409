#include "utils/directories.hpp"

#include <fmt/format.h>

#include <system_error>

#include "utils/io_error.hpp"

namespace korvash {

void remove_empty_dirs(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (const auto end = std::filesystem::directory_iterator(); !error && entries != end;
       entries.increment(error)) {
    std::error_code ignored;
    // Only real folders are walked and removed: a link may point anywhere, into folders that are not
    // the launcher's to clean.
    if (!std::filesystem::is_directory(entries->symlink_status(ignored))) continue;
    remove_empty_dirs(entries->path());
    std::filesystem::remove(entries->path(), ignored);
  }
}

Result<> recreate_dir(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  error.clear();
  std::filesystem::create_directories(folder, error);
  if (error)
    return fail(io_error_message(fmt::format("Failed to re-create folder `{}`.", folder.string()), error));
  return {};
}

}  // namespace korvash
