#pragma once

#include <functional>
#include <string>

namespace korvash::framework {

struct DesktopNotification {
  std::string app_name;
  std::string title;
  std::string body;
  std::function<void()> on_clicked;  // the notification's default action
};

// Hands a notification to the desktop's notification server on the session bus without waiting for
// it: the calls are answered later on the user-interface thread, which must be the caller's. Both texts
// show as written, never as markup. A failure on the way (no session bus, no server) drops the
// notification.
void show_desktop_notification(DesktopNotification notification);

}  // namespace korvash::framework
