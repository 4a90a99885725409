#pragma once

#include <filesystem>

#include "base/result.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Deletes a mod's staging folder with everything in it; no staging folder is no error. What was
// deleted before a failure stays deleted.
Result<> delete_staging_folder(FileOps& ops, const std::filesystem::path& staging);

}  // namespace korvash
