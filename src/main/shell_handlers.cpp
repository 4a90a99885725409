#include "main/shell_handlers.hpp"

#include "core/editions.hpp"
#include "utils/core_events.hpp"

namespace korvash {

void bring_main_window_back(AppHandle& app) {
  (void)app.show_window();
  (void)app.unminimize_window();
  (void)app.focus_window();
}

bool handle_window_event(const Services& services, AppHandle& app, std::string_view, framework::WindowEvent) {
  // The update ends the launcher by closing its only window.
  if (services.updating_launcher.load()) return true;
  // The launcher lives on in the tray; only Quit ends it.
  (void)app.hide_window();
  return false;
}

void handle_tray_event(AppHandle& app, framework::TrayClick click) {
  if (click == framework::TrayClick::left) bring_main_window_back(app);
}

void handle_tray_event(Services& services, AppHandle& app, std::string_view item_id) {
  if (item_id == "show") {
    bring_main_window_back(app);
  } else if (item_id == "quit") {
    app.exit(0);
  } else if (item_id == "notifications") {
    const bool enabled = !services.notifications_enabled.load();
    services.notifications_enabled.store(enabled);
    (void)app.set_tray_item_checked("notifications", enabled);
    app.emit(kNotificationsToggledEvent.name, enabled);
  } else if (auto edition = edition_by_tray_item(item_id)) {
    // The page answers by launching the edition; the shell starts nothing itself.
    app.emit(kTrayPlayEvent.name, edition->profile_id);
  }
}

void on_second_instance(AppHandle& app) {
  bring_main_window_back(app);
}

void show_toast(AppHandlePtr app, std::string title, std::string body) {
  (void)app->show_notification(title, body, on_toast_activated);
}

void on_toast_activated(AppHandle& app) {
  bring_main_window_back(app);
}

}  // namespace korvash
