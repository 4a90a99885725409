#pragma once

#include <functional>
#include <string_view>

#include "platform/result.hpp"

namespace korvash::framework {

// Shows a notification through the desktop's notification server, with a default action (a click on
// the notification) that runs `on_clicked`. Both texts are escaped, so they show as written. Runs on
// the user-interface thread.
Result<> show_desktop_notification(std::string_view app_name, std::string_view title, std::string_view body,
                                   std::function<void()> on_clicked);

}  // namespace korvash::framework
