#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvash {

// Joins a relative path from outside (a manifest member name, an archive entry) to `folder`, or gives
// none when the path could lead anywhere but below it. Slashes and backslashes both separate folders.
// Refused: an absolute path or one that begins with a separator (a root, a network share), a drive
// or volume prefix (a letter and a colon) at the start of any component, a ".." component, a NUL
// character, and a path that names no entry below `folder` at all ("", ".", "./"). Empty and "." components
// are dropped, so "a//b", "a/./b" and "a\b" all join as "a/b"; a name that merely contains two dots ("a..b")
// is accepted.
std::optional<std::filesystem::path> join_relative_path(const std::filesystem::path& folder,
                                                        std::string_view relative);

}  // namespace korvash
