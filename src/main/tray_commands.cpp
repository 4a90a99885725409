/*
 * Passes the page's tray and toast commands on to the application handle; each one returns success
 * whatever the handle reports.
 */
#include "main/tray_commands.hpp"

#include "core/editions.hpp"
#include "main/shell_handlers.hpp"

namespace korvash {

Result<> set_tray_play_enabled(const AppHandlePtr& app, std::string profile, bool enabled) {
  if (auto edition = edition_by_profile_or_channel(profile)) {
    (void)app->set_tray_item_enabled(edition->tray_item_id, enabled);
  }
  // An unknown profile is not an error.
  return {};
}

Result<> set_tray_notifications_label(Services& services, const AppHandlePtr& app, bool enabled) {
  // The flag is stored along with the mark so that the next Notifications click in
  // handle_tray_event toggles from this value.
  services.notifications_enabled.store(enabled);
  (void)app->set_tray_item_checked("notifications", enabled);
  return {};
}

Result<> show_notification(AppHandlePtr app, std::string title, std::string body) {
  show_toast(std::move(app), std::move(title), std::move(body));
  return {};
}

}  // namespace korvash
