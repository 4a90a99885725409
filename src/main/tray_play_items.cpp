/*
 * Looks up kTrayPlayItems by tray item id or by edition name and returns a copy of the first
 * matching entry.
 */
#include "main/tray_play_items.hpp"

#include <algorithm>

namespace korvash {
namespace {

template <class Matches>
std::optional<TrayPlayItem> find_item(Matches matches) {
  const auto* found = std::ranges::find_if(kTrayPlayItems, matches);
  if (found == kTrayPlayItems.end()) return std::nullopt;
  return *found;
}

}  // namespace

std::optional<TrayPlayItem> play_item_by_id(std::string_view item_id) {
  return find_item([&](const TrayPlayItem& item) { return item.item_id == item_id; });
}

// An entry matches when its profile id or its channel key equals the text; "legacy" finds the
// third entry both ways.
std::optional<TrayPlayItem> play_item_for_edition(std::string_view edition) {
  return find_item(
      [&](const TrayPlayItem& item) { return item.profile_id == edition || item.channel_key == edition; });
}

}  // namespace korvash
