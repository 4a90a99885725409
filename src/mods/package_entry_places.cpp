#include "mods/package_entry_places.hpp"

#include <algorithm>
#include <string_view>

namespace korvash {
namespace {

using Components = std::vector<std::string_view>;

bool is_drive_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A leading "C:" would make the component a drive of its own on Windows, replacing the whole path
// it is joined to.
std::string_view without_drive(std::string_view component) {
  while (component.size() >= 2 && is_drive_letter(component[0]) && component[1] == ':') {
    component.remove_prefix(2);
  }
  return component;
}

Components safe_components(std::string_view name) {
  Components components;
  for (std::size_t start = 0; start <= name.size();) {
    const auto end = std::min(name.find_first_of("/\\", start), name.size());
    const auto component = without_drive(name.substr(start, end - start));
    if (!component.empty() && component != "." && component != "..") components.push_back(component);
    start = end + 1;
  }
  return components;
}

// The common first component must be a folder: a file of that name lies in no folder, and taking it off
// would leave the file with no place at all.
bool sits_in_one_folder(const std::vector<PackageEntryName>& entries, const std::vector<Components>& paths) {
  if (paths.size() < 2 || paths.front().empty()) return false;
  const auto folder = paths.front().front();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].empty() || paths[i].front() != folder) return false;
    if (paths[i].size() == 1 && !entries[i].is_folder) return false;
  }
  return true;
}

// Entry names are UTF-8 on every system, so they are handed over as UTF-8.
std::filesystem::path utf8_entry_path(std::string_view text) {
  return std::u8string(text.begin(), text.end());
}

}  // namespace

std::vector<std::optional<std::filesystem::path>> package_entry_places(
    const std::vector<PackageEntryName>& entries) {
  std::vector<Components> paths;
  paths.reserve(entries.size());
  for (const auto& entry : entries) paths.push_back(safe_components(entry.name));
  const std::size_t dropped = sits_in_one_folder(entries, paths) ? 1 : 0;

  std::vector<std::optional<std::filesystem::path>> places;
  places.reserve(paths.size());
  for (const auto& components : paths) {
    if (components.size() <= dropped) {
      places.emplace_back();
      continue;
    }
    std::filesystem::path place;
    for (auto component = components.begin() + static_cast<std::ptrdiff_t>(dropped);
         component != components.end(); ++component) {
      place /= utf8_entry_path(*component);
    }
    places.emplace_back(std::move(place));
  }
  return places;
}

}  // namespace korvash
