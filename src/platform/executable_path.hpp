#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace korvash::platform {

// The file of the running program. The error is the system's text.
Result<std::filesystem::path> current_executable_path();

}  // namespace korvash::platform
