#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace korvash::framework {

// The program's log folder: "logs" in its data folder, $XDG_DATA_HOME/<app id> (XDG_DATA_HOME
// defaulting to ~/.local/share).
Result<std::filesystem::path> log_folder(std::string_view app_id);

// Makes spdlog's default logger write every record to standard output and to "<file stem>.log" in the
// log folder, which rotates at 40,000 bytes and keeps a few older files. Without a usable log folder
// the logger writes to standard output alone and says why in its first record: a missing log file is
// no reason for the program not to run.
void install_file_logger(std::string_view app_id, std::string_view file_stem);

}  // namespace korvash::framework
