#pragma once

#include <cstdint>
#include <cstdio>
#include <expected>
#include <system_error>

namespace korvash::platform {

// What the system knows of an open file now.
struct OpenFileStatus {
  std::uint64_t size = 0;
  bool is_folder = false;
};

// The status of the open `file`, or the system's error.
std::expected<OpenFileStatus, std::error_code> open_file_status(std::FILE* file);

}  // namespace korvash::platform
