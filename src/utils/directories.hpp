#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace korvash {

// Removes every empty folder below `folder`, bottom-up, so a folder left empty by its emptied sub-folders
// goes too. `folder` itself stays. Links are neither followed nor removed. Whatever cannot be listed or
// removed is left as it is.
void remove_empty_dirs(const std::filesystem::path& folder);

// Removes the folder with everything in it, if it is there, and creates it again, empty.
Result<> recreate_dir(const std::filesystem::path& folder);

}  // namespace korvash
