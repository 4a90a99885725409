#pragma once

#include <string>

#include "base/result.hpp"
#include "core/services.hpp"
#include "utils/app_handle.hpp"

namespace korvash {

// The page's commands for the tray menu and toasts. None fails: a tray update that does not take is
// dropped.

// Enables or disables the Play entry of an edition, named by its profile id or channel key; any other
// text changes nothing.
Result<> set_tray_play_enabled(const AppHandlePtr& app, std::string profile, bool enabled);

// Sets the Notifications switch and its check mark without raising `notifications-toggled`.
Result<> set_tray_notifications_label(Services& services, const AppHandlePtr& app, bool enabled);

// Asks for a toast and returns at once: the application handle shows it from its own event loop.
Result<> show_notification(AppHandlePtr app, std::string title, std::string body);

}  // namespace korvash
