/*
 * Builds a dbusmenu item tree from the configured tray menu data and exports it at an object path
 * through a dbusmenu server, which the tray host reads over the bus. Each item with an id is
 * recorded in by_id_ and carries that id as object data, so set_enabled and set_checked find the
 * item by id while a click is answered from the item itself. The tree is complete before the
 * server exists, and later changes go straight to item properties, which the server publishes.
 */
#include "framework/tray/exported_menu.hpp"

#include <fmt/format.h>

namespace korvash::framework {
namespace {

// The item's id travels with it, so a click needs no search.
constexpr const char* kIdKey = "korvash-item-id";

// Maps a bool to the dbusmenu toggle-state constant, used both when building and by set_checked.
int toggle_state(bool checked) {
  return checked ? DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED : DBUSMENU_MENUITEM_TOGGLE_STATE_UNCHECKED;
}

}  // namespace

ExportedMenu::ExportedMenu(const char* object_path, const std::vector<TrayMenuItem>& items,
                           ItemChosen on_item)
    : on_item_(std::move(on_item)), root_(dbusmenu_menuitem_new()) {
  // Items are appended before the server is made and given the root, so the host never sees a
  // half-built menu.
  for (const auto& item : items) append(root_.get(), item);
  server_.reset(dbusmenu_server_new(object_path));
  dbusmenu_server_set_root(server_.get(), root_.get());
}

void ExportedMenu::append(DbusmenuMenuitem* parent, const TrayMenuItem& item) {
  using Kind = TrayMenuItem::Kind;
  DbusmenuMenuitem* entry = dbusmenu_menuitem_new();
  switch (item.kind) {
    case Kind::separator:
      dbusmenu_menuitem_property_set(entry, DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
      break;
    case Kind::submenu:
      dbusmenu_menuitem_property_set(entry, DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY,
                                     DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU);
      for (const auto& child : item.children) append(entry, child);
      break;
    case Kind::check_item:
      dbusmenu_menuitem_property_set(entry, DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
                                     DBUSMENU_MENUITEM_TOGGLE_CHECK);
      dbusmenu_menuitem_property_set_int(entry, DBUSMENU_MENUITEM_PROP_TOGGLE_STATE,
                                         toggle_state(item.checked));
      break;
    case Kind::item:
      break;
  }
  // Separators get neither a label nor an enabled flag; every other kind gets both.
  if (item.kind != Kind::separator) {
    dbusmenu_menuitem_property_set(entry, DBUSMENU_MENUITEM_PROP_LABEL, item.title.c_str());
    dbusmenu_menuitem_property_set_bool(entry, DBUSMENU_MENUITEM_PROP_ENABLED, item.enabled ? TRUE : FALSE);
  }
  // Items without an id get no handler, so clicking them reports nothing. With a duplicate id,
  // emplace keeps the first entry, so lookups reach only that one, while clicks on either still
  // report the id.
  if (!item.id.empty()) {
    const std::string& id = by_id_.emplace(item.id, entry).first->first;
    // The pointer is into the map's own key, which a std::map node keeps in place, rather than
    // into item, which the caller owns.
    g_object_set_data(G_OBJECT(entry), kIdKey, const_cast<char*>(id.c_str()));
    g_signal_connect(entry, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(&ExportedMenu::on_activated),
                     this);
  }
  // The parent holds the only reference from here on.
  dbusmenu_menuitem_child_append(parent, entry);
  g_object_unref(entry);
}

Result<DbusmenuMenuitem*> ExportedMenu::find(std::string_view id) {
  // The transparent comparator lets the string_view be looked up without building a string.
  const auto found = by_id_.find(id);
  if (found == by_id_.end()) return fail(fmt::format("The tray has no item {}.", id));
  return found->second;
}

Result<> ExportedMenu::set_enabled(std::string_view id, bool enabled) {
  auto item = find(id);
  if (!item) return std::unexpected(item.error());
  dbusmenu_menuitem_property_set_bool(*item, DBUSMENU_MENUITEM_PROP_ENABLED, enabled ? TRUE : FALSE);
  return {};
}

Result<> ExportedMenu::set_checked(std::string_view id, bool checked) {
  auto item = find(id);
  if (!item) return std::unexpected(item.error());
  // Only check items were given a toggle type in append, so a plain item is refused here.
  if (!dbusmenu_menuitem_property_exist(*item, DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE))
    return fail(fmt::format("The tray item {} has no check mark.", id));
  dbusmenu_menuitem_property_set_int(*item, DBUSMENU_MENUITEM_PROP_TOGGLE_STATE, toggle_state(checked));
  return {};
}

void ExportedMenu::on_activated(DbusmenuMenuitem* item, guint, gpointer menu) {
  // The bus delivers a click on a disabled item all the same; the player cannot choose one.
  if (!dbusmenu_menuitem_property_get_bool(item, DBUSMENU_MENUITEM_PROP_ENABLED)) return;
  auto& self = *static_cast<ExportedMenu*>(menu);
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kIdKey));
  if (id != nullptr && self.on_item_) self.on_item_(id);
}

}  // namespace korvash::framework
