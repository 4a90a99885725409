#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace korvash {

// One edition of the game under each of the names the launcher knows it by.
struct Edition {
  // The core's id: the key of its settings, its mods folder and its profile.
  std::string_view profile_id;
  // The page's name for its release channel.
  std::string_view channel_key;
  // Its entry in the tray's Play submenu, and that entry's title.
  std::string_view tray_item_id;
  std::string_view title;
  // Its install folder inside the local application data folder, unless the player chose another.
  std::string_view default_folder;
};

// The editions in the order the launcher examines them; the first is the stable one.
inline constexpr std::array<Edition, 3> kEditions = {{
    {"latest", "stable", "play_stable", "Community Edition", "Korvash CE"},
    {"beta", "nightly", "play_nightly", "Beta Test Client", "Korvash CE - Beta"},
    {"legacy", "legacy", "play_legacy", "Legacy Client", "Korvash Legacy"},
}};

// The edition of a profile id, compared exactly; none for an id the launcher does not know.
std::optional<Edition> edition_by_profile_id(std::string_view profile_id);

// The edition whose tray Play entry this is; none for any other item.
std::optional<Edition> edition_by_tray_item(std::string_view item_id);

// The edition named by its profile id or its channel key, compared exactly.
std::optional<Edition> edition_by_profile_or_channel(std::string_view name);

}  // namespace korvash
