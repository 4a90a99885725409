/*
 * Provides the real `FileOps`, each method passing straight to `std::filesystem` or the platform
 * layer and returning its error code rather than throwing. `system_file_ops` hands out one shared
 * instance, built on first use.
 */
#include "utils/file_ops.hpp"

#include <string>
#include <utility>

#include "platform/file_writing.hpp"
#include "platform/kernel_copy.hpp"
#include "platform/renames.hpp"
#include "platform/unique_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

class SystemFileOps final : public FileOps {
 public:
  std::error_code create_directories(const fs::path& folder) override {
    std::error_code error;
    fs::create_directories(folder, error);
    return error;
  }

  std::expected<fs::path, std::error_code> create_unique_folder(const fs::path& parent,
                                                                std::string_view prefix) override {
    return platform::create_unique_folder(parent, prefix);
  }

  std::error_code copy_file(const fs::path& from, const fs::path& to) override {
    return platform::kernel_copy_file(from, to);
  }

  std::error_code rename_no_replace(const fs::path& from, const fs::path& to) override {
    return platform::rename_no_replace(from, to);
  }

  std::error_code rename_replacing(const fs::path& from, const fs::path& to) override {
    return platform::rename_replacing(from, to);
  }

  // The temporary is named "." + file name + "." plus the platform's unique part, in the target's
  // folder, so a later `rename_replacing` onto the target stays within one file system.
  std::expected<fs::path, std::error_code> write_temporary_file(const fs::path& target,
                                                                std::string_view bytes) override {
    // The files it stands in for are not private.
    auto temporary = platform::create_unique_file(
        target.parent_path(), "." + target.filename().string() + ".", platform::owner_writes_all_read);
    if (!temporary) return std::unexpected(temporary.error());
    // When the write fails, the half-written temporary is removed and its removal error ignored,
    // so the caller sees the write's error.
    if (auto error = platform::write_to_disk(std::move(temporary->file), bytes)) {
      std::error_code ignored;
      fs::remove(temporary->path, ignored);
      return std::unexpected(error);
    }
    return std::move(temporary->path);
  }

  std::error_code remove(const fs::path& path) override {
    std::error_code error;
    fs::remove(path, error);
    return error;
  }

  std::error_code remove_all(const fs::path& path) override {
    std::error_code error;
    fs::remove_all(path, error);
    return error;
  }
};

}  // namespace

// A function-local static is built once, on the first call, even when threads call at the same
// time.
FileOps& system_file_ops() {
  static SystemFileOps ops;
  return ops;
}

}  // namespace korvash
