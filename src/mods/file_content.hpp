#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "utils/file_ops.hpp"

namespace korvash {

// Gives the file new content in one step: the bytes go to a new file beside it, which is then renamed
// over it, so a reader finds the old content or the new one whole, and a failure leaves the old.
std::error_code replace_file_content(FileOps& ops, const std::filesystem::path& target,
                                     std::string_view bytes);

}  // namespace korvash
