/*
 * Builds the start-up tray menu, with one Play entry for each edition in kEditions, in that order.
 */
#include "main/tray_menu.hpp"

#include "core/editions.hpp"

namespace korvash {

std::vector<framework::TrayMenuItem> launcher_tray_menu() {
  using Item = framework::TrayMenuItem;
  using Kind = Item::Kind;
  // The Play entries stay disabled until the page reports an edition playable.
  std::vector<Item> play_items;
  for (const Edition& edition : kEditions) {
    play_items.push_back(Item{.kind = Kind::item,
                              .id = std::string(edition.tray_item_id),
                              .title = std::string(edition.title),
                              .enabled = false});
  }
  // These ids are the ones handle_tray_event matches. The Notifications check starts on, as
  // NOTIFICATIONS_ENABLED does.
  return {
      Item{.kind = Kind::item, .id = "show", .title = "Open"},
      Item{.kind = Kind::submenu, .title = "Play", .children = std::move(play_items)},
      Item{.kind = Kind::separator},
      Item{.kind = Kind::check_item, .id = "notifications", .title = "Notifications", .checked = true},
      Item{.kind = Kind::separator},
      Item{.kind = Kind::item, .id = "quit", .title = "Quit"},
  };
}

}  // namespace korvash
