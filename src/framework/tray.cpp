/*
 * Builds the tray indicator and its GTK menu from the configured items. It writes the icon into
 * the runtime folder so the indicator finds it by theme name. It passes each activation of an item
 * with an id to the stored callback. Such items live in items_, each on the heap, and are indexed
 * in by_id_ for later changes.
 */
#include "framework/tray.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <fstream>

namespace korvash::framework {
namespace {

// The tray host finds the icon by name in a theme folder of the indicator's own.
bool write_icon(const std::filesystem::path& path, std::span<const unsigned char> png) {
  // trunc overwrites an icon left by an earlier start; a failed open leaves the stream failed, so
  // the result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

Tray::Tray(const AppConfig& config, const std::filesystem::path& runtime_folder, ItemChosen on_item)
    : on_item_(std::move(on_item)) {
  menu_ = build_menu(config.tray_menu);
  // Sinking the menu's floating reference gives the tray one reference of its own, dropped after
  // gtk_widget_destroy in the destructor.
  g_object_ref_sink(menu_);

  const std::string icon_name = fmt::format("{}-tray", config.app_id);
  const auto icon_path = runtime_folder / fmt::format("{}.png", icon_name);
  if (!write_icon(icon_path, config.tray_icon_png))
    spdlog::warn("Cannot write the tray icon {}", icon_path.string());

  indicator_ =
      app_indicator_new(config.app_id.c_str(), icon_name.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  // The name "<app id>-tray" resolves against this folder, where write_icon put "<app
  // id>-tray.png".
  app_indicator_set_icon_theme_path(indicator_, runtime_folder.c_str());
  app_indicator_set_title(indicator_, config.product_name.c_str());
  app_indicator_set_menu(indicator_, GTK_MENU(menu_));
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
}

Tray::~Tray() {
  // Passive first, so the tray host drops the icon before the indicator leaves the bus.
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
  g_object_unref(indicator_);
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
}

GtkWidget* Tray::build_menu(const std::vector<TrayMenuItem>& items) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : items) gtk_menu_shell_append(GTK_MENU_SHELL(menu), build_item(item));
  return menu;
}

GtkWidget* Tray::build_item(const TrayMenuItem& item) {
  using Kind = TrayMenuItem::Kind;
  GtkWidget* widget = nullptr;
  switch (item.kind) {
    case Kind::separator:
      widget = gtk_separator_menu_item_new();
      break;
    case Kind::submenu:
      widget = gtk_menu_item_new_with_label(item.title.c_str());
      // Submenus recurse through build_menu, so their items with ids land in the same items_ and
      // by_id_.
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), build_menu(item.children));
      break;
    case Kind::check_item:
      widget = gtk_check_menu_item_new_with_label(item.title.c_str());
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked ? TRUE : FALSE);
      break;
    case Kind::item:
      widget = gtk_menu_item_new_with_label(item.title.c_str());
      break;
  }
  gtk_widget_set_sensitive(widget, item.enabled ? TRUE : FALSE);
  gtk_widget_show(widget);
  // An item without an id gets no handler and cannot be found or changed later.
  if (!item.id.empty()) {
    auto& entry =
        *items_.emplace_back(std::make_unique<Item>(Item{.tray = this, .id = item.id, .widget = widget}));
    entry.activate_handler = g_signal_connect(widget, "activate", G_CALLBACK(&Tray::on_activate), &entry);
    by_id_.emplace(item.id, &entry);
  }
  return widget;
}

Result<Tray::Item*> Tray::find(std::string_view id) {
  auto found = by_id_.find(id);
  if (found == by_id_.end()) return fail(fmt::format("The tray has no item {}.", id));
  return found->second;
}

Result<> Tray::set_enabled(std::string_view id, bool enabled) {
  auto item = find(id);
  if (!item) return std::unexpected(item.error());
  gtk_widget_set_sensitive((*item)->widget, enabled ? TRUE : FALSE);
  return {};
}

Result<> Tray::set_checked(std::string_view id, bool checked) {
  auto item = find(id);
  if (!item) return std::unexpected(item.error());
  // Only check items carry a mark; plain items, submenus and separators are refused.
  if (!GTK_IS_CHECK_MENU_ITEM((*item)->widget))
    return fail(fmt::format("The tray item {} has no check mark.", id));
  // Setting the mark activates the item; that is no choice of the user's.
  g_signal_handler_block((*item)->widget, (*item)->activate_handler);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM((*item)->widget), checked ? TRUE : FALSE);
  g_signal_handler_unblock((*item)->widget, (*item)->activate_handler);
  return {};
}

void Tray::on_activate(GtkMenuItem*, gpointer data) {
  auto& item = *static_cast<Item*>(data);
  // An empty callback is skipped, so choices are then ignored.
  if (item.tray->on_item_) item.tray->on_item_(item.id);
}

}  // namespace korvash::framework
