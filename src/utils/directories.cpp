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
    // Links to folders are followed for the walk but never removed: only real empty folders go.
    if (!entries->is_directory(ignored)) continue;
    remove_empty_dirs(entries->path());
    if (!entries->is_symlink(ignored)) std::filesystem::remove(entries->path(), ignored);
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
