#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// A file the launcher keeps for the player could not be read: rather than writing over it, it is moved
// aside to "<name>.unreadable-<time>" beside itself, so that whatever it held can still be recovered,
// and the log says where it went and why. Fails with the player's text when the file cannot be moved;
// the caller must then leave it alone.
Result<std::filesystem::path> set_aside_unreadable(const std::filesystem::path& file, std::string_view why);

// The time in the name: UTC, to the millisecond, in a form that sorts as text and that every file
// system accepts ("20250102T030405.006Z").
std::string unreadable_time_text(std::chrono::system_clock::time_point time);

}  // namespace korvash
