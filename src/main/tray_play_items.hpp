#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace korvash {

// The entries of the tray's Play submenu and the edition each starts, by profile id and by the page's
// channel key.
struct TrayPlayItem {
  std::string_view item_id;
  std::string_view profile_id;
  std::string_view channel_key;
};

inline constexpr std::array<TrayPlayItem, 3> kTrayPlayItems = {{
    {"play_stable", "latest", "stable"},
    {"play_nightly", "beta", "nightly"},
    {"play_legacy", "legacy", "legacy"},
}};

// The Play entry of a tray item id; none for any other item.
std::optional<TrayPlayItem> play_item_by_id(std::string_view item_id);

// The Play entry of an edition named by its profile id or channel key, compared exactly.
std::optional<TrayPlayItem> play_item_for_edition(std::string_view edition);

}  // namespace korvash
