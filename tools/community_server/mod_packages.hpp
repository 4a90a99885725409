#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace korvash::community {

// The bytes of a zip package holding every file below `folder`, under its path there ("/" between
// folders), in name order.
Result<std::string> zip_folder(const std::filesystem::path& folder);

}  // namespace korvash::community
