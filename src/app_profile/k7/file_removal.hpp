#pragma once

#include <filesystem>

namespace korvash::k7 {

// Deletes what is at `path` as a file (a link itself, never what it points to), unless it is a folder.
// A failure leaves it there.
void remove_file_if_present(const std::filesystem::path& path);

// Deletes `folder` when it is a folder (not a link to one) that holds nothing. A failure leaves it there.
void remove_folder_if_empty(const std::filesystem::path& folder);

}  // namespace korvash::k7
