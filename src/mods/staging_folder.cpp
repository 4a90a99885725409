#include "mods/staging_folder.hpp"

#include <system_error>

#include "utils/file_ops.hpp"
#include "utils/io_error.hpp"

namespace korvash {

namespace fs = std::filesystem;

Result<> delete_staging_folder(FileOps& ops, const fs::path& staging) {
  std::error_code unreadable;
  const auto entry = fs::symlink_status(staging, unreadable);
  if (unreadable || !fs::exists(entry)) return {};
  // Only a folder (or a link, which goes itself) is a staging folder: a mod id that names another file
  // of the mods folder, such as its manifest, must not delete it.
  if (!fs::is_directory(entry) && !fs::is_symlink(entry)) {
    return fail(
        io_error_message("Failed to delete mod files.", std::make_error_code(std::errc::not_a_directory)));
  }
  if (auto error = ops.remove_all(staging)) {
    return fail(io_error_message("Failed to delete mod files.", error));
  }
  return {};
}

}  // namespace korvash
