#pragma once

#include <cerrno>
#include <fstream>
#include <system_error>

#include "utils/file_ops.hpp"

namespace korvash::testing {

// The system's file operations, except that the n-th one of the chosen kind fails with an input/output
// error. A failing copy first writes a few bytes to its target, as a copy cut
// short would.
class FailingFileOps final : public FileOps {
 public:
  enum class Kind { any, copy, rename, remove, write };

  explicit FailingFileOps(int fail_at, Kind kind = Kind::any) : fail_at_(fail_at), kind_(kind) {}

  // The operations of the chosen kind that were called, the failing one included.
  int calls() const { return calls_; }

  std::error_code create_directories(const std::filesystem::path& folder) override {
    if (fails(Kind::any)) return io_error();
    return system_file_ops().create_directories(folder);
  }
  std::expected<std::filesystem::path, std::error_code> create_unique_folder(
      const std::filesystem::path& parent, std::string_view prefix) override {
    if (fails(Kind::any)) return std::unexpected(io_error());
    return system_file_ops().create_unique_folder(parent, prefix);
  }
  std::error_code copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (fails(Kind::copy)) {
      std::ofstream(to, std::ios::binary) << "cut short";
      return io_error();
    }
    return system_file_ops().copy_file(from, to);
  }
  std::error_code rename_no_replace(const std::filesystem::path& from,
                                    const std::filesystem::path& to) override {
    if (fails(Kind::rename)) return io_error();
    return system_file_ops().rename_no_replace(from, to);
  }
  std::error_code rename_replacing(const std::filesystem::path& from,
                                   const std::filesystem::path& to) override {
    if (fails(Kind::rename)) return io_error();
    return system_file_ops().rename_replacing(from, to);
  }
  std::expected<std::filesystem::path, std::error_code> write_temporary_file(
      const std::filesystem::path& target, std::string_view bytes) override {
    if (fails(Kind::write)) return std::unexpected(io_error());
    return system_file_ops().write_temporary_file(target, bytes);
  }
  std::error_code remove(const std::filesystem::path& path) override {
    if (fails(Kind::remove)) return io_error();
    return system_file_ops().remove(path);
  }
  std::error_code remove_all(const std::filesystem::path& path) override {
    if (fails(Kind::remove)) return io_error();
    return system_file_ops().remove_all(path);
  }

 private:
  static std::error_code io_error() { return {EIO, std::system_category()}; }

  // Counts the call when it is of the chosen kind (every call counts for `any`).
  bool fails(Kind kind) {
    if (kind_ != Kind::any && kind_ != kind) return false;
    return ++calls_ == fail_at_;
  }

  int fail_at_;
  Kind kind_;
  int calls_ = 0;
};

}  // namespace korvash::testing
