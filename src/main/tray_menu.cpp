#include "main/tray_menu.hpp"

namespace korvash {

std::vector<framework::TrayMenuItem> launcher_tray_menu() {
  using Item = framework::TrayMenuItem;
  using Kind = Item::Kind;
  // The Play entries stay disabled until the page reports an edition playable.
  return {
      Item{.kind = Kind::item, .id = "show", .title = "Open"},
      Item{.kind = Kind::submenu,
           .title = "Play",
           .children = {Item{.kind = Kind::item, .id = "play_stable", .title = "Community Edition", .enabled = false},
                        Item{.kind = Kind::item, .id = "play_nightly", .title = "Beta Test Client", .enabled = false},
                        Item{.kind = Kind::item, .id = "play_legacy", .title = "Legacy Client", .enabled = false}}},
      Item{.kind = Kind::separator},
      Item{.kind = Kind::check_item, .id = "notifications", .title = "Notifications", .checked = true},
      Item{.kind = Kind::separator},
      Item{.kind = Kind::item, .id = "quit", .title = "Quit"},
  };
}

}  // namespace korvash
