#pragma once

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "framework/app_config.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {

// A menu built from its data and exported on the session bus as a dbusmenu object, which the tray host
// draws. Items are looked up by their ids; a click reports the item's id.
class ExportedMenu {
 public:
  using ItemChosen = std::function<void(std::string_view item_id)>;

  ExportedMenu(const char* object_path, const std::vector<TrayMenuItem>& items, ItemChosen on_item);
  ExportedMenu(const ExportedMenu&) = delete;
  ExportedMenu& operator=(const ExportedMenu&) = delete;

  Result<> set_enabled(std::string_view id, bool enabled);
  // Only the mark changes: the host shows it, and nothing is reported as chosen.
  Result<> set_checked(std::string_view id, bool checked);

 private:
  void append(DbusmenuMenuitem* parent, const TrayMenuItem& item);
  Result<DbusmenuMenuitem*> find(std::string_view id);
  static void on_activated(DbusmenuMenuitem* item, guint timestamp, gpointer menu);

  ItemChosen on_item_;
  platform::GObjectPtr<DbusmenuMenuitem> root_;
  std::map<std::string, DbusmenuMenuitem*, std::less<>> by_id_;
  platform::GObjectPtr<DbusmenuServer> server_;
};

}  // namespace korvash::framework
