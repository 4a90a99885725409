#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// Profile id to folder text, or profile id to version text.
using ProfileTextMap = std::map<std::string, std::string>;

// The record kept in settings.json.
struct Settings {
  std::string download_location;
  bool initialized = false;
  ProfileTextMap profile_locations;
  ProfileTextMap profile_versions;

  bool operator==(const Settings&) const = default;
};

// Reads the text of settings.json. Any deviation from the file's rules makes it unreadable; the error
// says why, for the log.
Result<Settings> parse_settings(std::string_view text);

// The compact JSON text of settings.json, keys in their fixed order.
std::string serialize_settings(const Settings& settings);

}  // namespace korvash
