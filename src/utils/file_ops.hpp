#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace korvash {

// Every step of the mod commands that changes the disk goes through this interface, so that a test can
// make any one of them fail: running as root, it cannot provoke failures through permissions.
class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates the folder and its missing parents; an existing folder is no error.
  virtual std::error_code create_directories(const std::filesystem::path& folder) = 0;
  // Creates a new, empty folder inside `parent` whose name starts with `prefix`.
  virtual std::expected<std::filesystem::path, std::error_code> create_unique_folder(
      const std::filesystem::path& parent, std::string_view prefix) = 0;
  // Copies the file's bytes to `to`, creating it or replacing the content of an existing file.
  virtual std::error_code copy_file(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Renames within one file system; an existing entry at `to` is never replaced (EEXIST).
  virtual std::error_code rename_no_replace(const std::filesystem::path& from,
                                            const std::filesystem::path& to) = 0;
  // Renames within one file system, replacing an existing file at `to` in one step.
  virtual std::error_code rename_replacing(const std::filesystem::path& from,
                                           const std::filesystem::path& to) = 0;
  // Writes the bytes to a new file of a fresh hidden name beside `target`, on the disk before it
  // returns. A failure leaves no file behind.
  virtual std::expected<std::filesystem::path, std::error_code> write_temporary_file(
      const std::filesystem::path& target, std::string_view bytes) = 0;
  // Removes a file, a link or an empty folder.
  virtual std::error_code remove(const std::filesystem::path& path) = 0;
  // Removes a folder with everything in it; a link is removed itself, not what it points to.
  virtual std::error_code remove_all(const std::filesystem::path& path) = 0;
};

// The system's own operations.
FileOps& system_file_ops();

}  // namespace korvash
