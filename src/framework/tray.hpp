#pragma once

#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app_config.hpp"
#include "platform/result.hpp"

namespace korvash::framework {

// The tray icon and its menu, as a status notifier item. Without a tray host on the session bus it
// stays invisible and everything else goes on.
class Tray {
 public:
  using ItemChosen = std::function<void(std::string_view item_id)>;

  // The icon goes into `runtime_folder`, where the tray host reads it.
  Tray(const AppConfig& config, const std::filesystem::path& runtime_folder, ItemChosen on_item);
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  ~Tray();

  Result<> set_enabled(std::string_view id, bool enabled);
  // Sets a check item's mark without reporting it as chosen.
  Result<> set_checked(std::string_view id, bool checked);

 private:
  struct Item {
    Tray* tray;
    std::string id;
    GtkWidget* widget = nullptr;
    gulong activate_handler = 0;
  };

  GtkWidget* build_menu(const std::vector<TrayMenuItem>& items);
  GtkWidget* build_item(const TrayMenuItem& item);
  Result<Item*> find(std::string_view id);
  static void on_activate(GtkMenuItem*, gpointer item);

  ItemChosen on_item_;
  std::vector<std::unique_ptr<Item>> items_;
  std::map<std::string, Item*, std::less<>> by_id_;
  GtkWidget* menu_ = nullptr;
  AppIndicator* indicator_ = nullptr;
};

}  // namespace korvash::framework
