#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace korvash::platform {

// The size of the open file as the system knows it now; none when the system cannot say.
std::optional<std::uint64_t> open_file_size(std::FILE* file);

}  // namespace korvash::platform
