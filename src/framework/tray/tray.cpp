/*
 * Ties the exported menu and the status notifier item together: the icon PNG from the config is
 * written into the runtime folder, and the item advertises the menu's object path so the host can
 * fetch the menu.
 */
#include "framework/tray/tray.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <fstream>

namespace korvash::framework {
namespace {

constexpr const char* kMenuPath = "/MenuBar";

// The tray host finds the icon by name in a theme folder of the item's own.
std::string write_icon(const AppConfig& config, const std::filesystem::path& folder) {
  // For app id "x" the file is "x-tray.png" and the returned name "x-tray"; a failed write is only
  // logged, so the name comes back even then.
  std::string name = fmt::format("{}-tray", config.app_id);
  const auto path = folder / fmt::format("{}.png", name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const auto& png = config.tray_icon_png;
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out.flush()) spdlog::warn("Cannot write the tray icon {}", path.string());
  return name;
}

}  // namespace

// menu_ is declared before item_, so the menu is exported at kMenuPath before the item that points
// at it is published.
Tray::Tray(const AppConfig& config, const std::filesystem::path& runtime_folder, ItemChosen on_item,
           Clicked on_click)
    : menu_(kMenuPath, config.tray_menu, std::move(on_item)),
      item_({.id = config.app_id,
             .title = config.product_name,
             .icon_name = write_icon(config, runtime_folder),
             .icon_folder = runtime_folder,
             .menu_path = kMenuPath},
            std::move(on_click)) {}

}  // namespace korvash::framework
