#pragma once

#include <filesystem>

namespace korvash {

// Whether both files hold the same bytes; false when either cannot be read. Sizes are compared first, so
// files that differ in size are never read.
bool same_bytes(const std::filesystem::path& one, const std::filesystem::path& other);

}  // namespace korvash
