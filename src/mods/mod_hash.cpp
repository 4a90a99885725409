/*
 * Computes a file's SHA-256 for the mod commands by handing the shared file_sha256 routine a
 * hashing style: 8192-byte reads, no read-ahead, folders refused, and failure texts built by
 * mod_failure_text.
 */
#include "mods/mod_hash.hpp"

#include <fmt/format.h>

#include <cerrno>

#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/file_sha256.hpp"

namespace korvash {
namespace {

std::string mod_failure_text(HashingStep step, const std::filesystem::path& path, const std::string& reason) {
  const auto shown = platform::path_text_lossy(path);
  switch (step) {
    case HashingStep::open:
      return fmt::format("Failed to open file for hashing: {}\n{}", shown, reason);
    case HashingStep::start_digest:
      // A digest that cannot be started is reported as a read failure with the out-of-memory text,
      // and the given reason is dropped.
      return fmt::format("Failed to read file for hashing: {}\n{}", shown, platform::os_error_text(ENOMEM));
    case HashingStep::read:
      break;
  }
  return fmt::format("Failed to read file for hashing: {}\n{}", shown, reason);
}

constexpr HashingStyle mod_hashing{
    .read_size = 8192, .read_ahead = false, .refuse_folders = true, .failure_text = mod_failure_text};

}  // namespace

Result<std::string> sha256_file_hex(const std::filesystem::path& path) {
  return file_sha256(path, mod_hashing);
}

Result<std::string> hash_file(std::string path) {
  return sha256_file_hex(std::filesystem::path(std::move(path)));
}

}  // namespace korvash
