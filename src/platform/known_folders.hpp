#pragma once

#include <filesystem>
#include <optional>

namespace korvash::platform {

// The user's own folders. Each is missing when the system cannot name it.

// The user's profile folder.
std::optional<std::filesystem::path> home_dir();

// Where applications keep the user's data that stays on this machine.
std::optional<std::filesystem::path> local_app_data_dir();

// Where applications keep the user's settings that may follow the user.
std::optional<std::filesystem::path> roaming_app_data_dir();

// The user's Documents folder.
std::optional<std::filesystem::path> documents_dir();

}  // namespace korvash::platform
