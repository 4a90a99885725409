#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace korvash {

// An entry of a mod package as far as its place depends on it.
struct PackageEntryName {
  std::string_view name;
  bool is_folder = false;
};

// Where each entry of a mod package goes below the folder it is unpacked into, in the package's order.
// A name is used only in its safe form: slashes and backslashes both separate folders, and a root,
// drive prefixes, ".." and "." components and empty ones are dropped, so no entry leads outside the
// folder. When the package has at least two entries and every one lies in the folder named by the first
// entry's first component, the package sits in a folder of its own and that component is taken off
// every entry. An entry left with no component names the folder itself: it has no place (none).
std::vector<std::optional<std::filesystem::path>> package_entry_places(
    const std::vector<PackageEntryName>& entries);

}  // namespace korvash
