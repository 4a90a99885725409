#include "main/tray_commands.hpp"

#include <system_error>
#include <thread>

#include "main/shell_flags.hpp"
#include "main/shell_handlers.hpp"
#include "main/tray_play_items.hpp"

namespace korvash {

Result<> set_tray_play_enabled(const AppHandlePtr& app, std::string profile, bool enabled) {
  if (auto play = play_item_for_edition(profile)) (void)app->set_tray_item_enabled(play->item_id, enabled);
  return {};
}

Result<> set_tray_notifications_label(const AppHandlePtr& app, bool enabled) {
  NOTIFICATIONS_ENABLED.store(enabled);
  (void)app->set_tray_item_checked("notifications", enabled);
  return {};
}

Result<> show_notification(AppHandlePtr app, std::string title, std::string body) {
  try {
    std::thread(show_toast, std::move(app), std::move(title), std::move(body)).detach();
  } catch (const std::system_error&) {
    // Without a thread the toast is dropped; the page never learns whether one was shown anyway.
  }
  return {};
}

}  // namespace korvash
