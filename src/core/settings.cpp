/*
 * Converts settings.json between its text and the `Settings` record. Parsing uses the strict JSON
 * reader, walks the top-level keys once while type-checking each known one, and afterwards checks
 * that both required fields were seen. Serializing writes the four fields in a fixed order through
 * an insertion-ordered JSON object.
 */
#include "core/settings.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "utils/strict_json.hpp"

namespace korvash {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kDownloadLocation = "download_location";
constexpr std::string_view kInitialized = "initialized";
constexpr std::string_view kProfileLocations = "profile_locations";
constexpr std::string_view kProfileVersions = "profile_versions";

// Every value of the object must be a string; the first that is not fails the whole map and is
// named as `key.name`, for example `profile_locations.latest`.
Result<ProfileTextMap> read_text_map(const Json& value, std::string_view key) {
  if (!value.is_object()) return fail(fmt::format("`{}` is not an object", key));
  ProfileTextMap map;
  for (const auto& [name, text] : value.items()) {
    if (!text.is_string()) return fail(fmt::format("`{}.{}` is not a string", key, name));
    map.emplace(name, text.get<std::string>());
  }
  return map;
}

}  // namespace

Result<Settings> parse_settings(std::string_view text) {
  auto document = parse_strict_json(text);
  if (!document) return fail(document.error());
  if (!document->is_object()) return fail("the settings are not a JSON object");

  Settings settings;
  // Presence flags are needed because the defaults of `Settings` cannot tell an absent field from
  // an empty string or false.
  bool has_location = false;
  bool has_initialized = false;
  for (const auto& [key, value] : document->items()) {
    if (key == kDownloadLocation) {
      if (!value.is_string()) return fail(fmt::format("`{}` is not a string", key));
      settings.download_location = value.get<std::string>();
      has_location = true;
    } else if (key == kInitialized) {
      if (!value.is_boolean()) return fail(fmt::format("`{}` is not a boolean", key));
      settings.initialized = value.get<bool>();
      has_initialized = true;
    } else if (key == kProfileLocations || key == kProfileVersions) {
      auto map = read_text_map(value, key);
      if (!map) return fail(map.error());
      (key == kProfileLocations ? settings.profile_locations : settings.profile_versions) = std::move(*map);
    }
    // Keys this launcher does not know are skipped; the next save drops them.
  }
  // These checks run after the loop, so the order of keys in the file does not matter.
  if (!has_location) return fail(fmt::format("missing field `{}`", kDownloadLocation));
  if (!has_initialized) return fail(fmt::format("missing field `{}`", kInitialized));
  return settings;
}

std::string serialize_settings(const Settings& settings) {
  // `ordered_json` keeps insertion order, which gives the fixed key order.
  Json document = Json::object();
  document[kDownloadLocation] = settings.download_location;
  document[kInitialized] = settings.initialized;
  document[kProfileLocations] = settings.profile_locations;
  document[kProfileVersions] = settings.profile_versions;
  // A folder name that is not valid UTF-8 is written with replacement characters rather than failing.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace korvash
