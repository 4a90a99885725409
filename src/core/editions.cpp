/*
 * Looks up an edition in the fixed `kEditions` table by one of its names. Each lookup is a linear
 * scan that returns a copy of the first matching row, or none.
 */
#include "core/editions.hpp"

#include <algorithm>

namespace korvash {
namespace {

template <class Matches>
std::optional<Edition> find_edition(Matches matches) {
  const auto* found = std::ranges::find_if(kEditions, matches);
  if (found == kEditions.end()) return std::nullopt;
  return *found;
}

}  // namespace

std::optional<Edition> edition_by_profile_id(std::string_view profile_id) {
  return find_edition([&](const Edition& edition) { return edition.profile_id == profile_id; });
}

std::optional<Edition> edition_by_tray_item(std::string_view item_id) {
  return find_edition([&](const Edition& edition) { return edition.tray_item_id == item_id; });
}

// The first match in table order wins; "legacy" is both the profile id and the channel key of the
// same row.
std::optional<Edition> edition_by_profile_or_channel(std::string_view name) {
  return find_edition(
      [&](const Edition& edition) { return edition.profile_id == name || edition.channel_key == name; });
}

}  // namespace korvash
