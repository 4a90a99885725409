#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace korvash {

// The step at which hashing a file failed.
enum class HashingStep { open, start_digest, read };

// How one caller hashes files: how much each read takes, whether a helper thread reads one block ahead
// of the digest, whether a folder is refused as it is opened (otherwise its first read fails), and the
// caller's own words for a failure, given the step, the file's path and the system's reason.
struct HashingStyle {
  std::size_t read_size;
  bool read_ahead;
  bool refuse_folders;
  std::string (*failure_text)(HashingStep step, const std::filesystem::path& path, const std::string& reason);
};

// The SHA-256 of the file's bytes as 64 lower-case hexadecimal digits, read the caller's way.
Result<std::string> file_sha256(const std::filesystem::path& path, const HashingStyle& style);

// The same the game profile's way: in blocks of 1 MiB, read ahead, with its own failure texts.
Result<std::string> file_sha256(const std::filesystem::path& path);

}  // namespace korvash
