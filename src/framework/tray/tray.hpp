#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/result.hpp"
#include "framework/app_config.hpp"
#include "framework/tray/exported_menu.hpp"
#include "framework/tray/status_notifier_item.hpp"

namespace korvash::framework {

// The tray icon and its menu on the session bus. Without a tray host it stays invisible and everything
// else goes on.
class Tray {
 public:
  using ItemChosen = ExportedMenu::ItemChosen;
  using Clicked = StatusNotifierItem::Clicked;

  // The icon goes into `runtime_folder`, where the tray host reads it.
  Tray(const AppConfig& config, const std::filesystem::path& runtime_folder, ItemChosen on_item,
       Clicked on_click);

  Result<> set_enabled(std::string_view id, bool enabled) { return menu_.set_enabled(id, enabled); }
  // Sets a check item's mark without reporting it as chosen.
  Result<> set_checked(std::string_view id, bool checked) { return menu_.set_checked(id, checked); }

 private:
  ExportedMenu menu_;
  StatusNotifierItem item_;
};

}  // namespace korvash::framework
