#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace korvash {

// A file found below a folder, with the kind that decides how it is deployed.
struct ClassifiedFile {
  std::filesystem::path relative_path;  // below the base folder of the walk
  std::string file_type;                // "k7z", "xml" or "other"
  std::uint64_t size = 0;               // 0 when it cannot be read
};

// Appends a record for every file in `folder` and, depth first, in its sub-folders, in the order the
// listings give. Entries that cannot be read and file names that are not valid UTF-8 are left out.
// Fails with "Failed to read directory {}: {}" for a folder that cannot be listed.
Result<> collect_files_with_type(const std::filesystem::path& base, const std::filesystem::path& folder,
                                 std::vector<ClassifiedFile>& files);

}  // namespace korvash
