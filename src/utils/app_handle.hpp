#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/result.hpp"

namespace korvash {

// What the core may ask of the running application. The desktop framework implements it over GTK;
// tests hand the core a recording fake.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Sends an event with a JSON payload to the page, its object members in the order they were written.
  // Safe from any thread: the event is delivered on the user-interface thread, in the order of the calls.
  virtual void emit(std::string_view event, const nlohmann::ordered_json& payload) = 0;

  // Shows a desktop notification with a title and a body, both plain text that the handle escapes for
  // the notification server's markup. Its default action runs `on_activated` on the user-interface
  // thread, also after the caller has gone. Safe from any thread.
  virtual Result<> show_notification(std::string_view title, std::string_view body,
                                     std::function<void(AppHandle&)> on_activated) = 0;

  // The calls below belong to the user-interface thread.
  virtual Result<> set_tray_item_enabled(std::string_view id, bool enabled) = 0;
  // Sets a check item's mark without raising its tray event.
  virtual Result<> set_tray_item_checked(std::string_view id, bool checked) = 0;
  virtual Result<> show_window() = 0;
  virtual Result<> unminimize_window() = 0;
  virtual Result<> focus_window() = 0;
  virtual Result<> hide_window() = 0;
  virtual bool is_window_visible() = 0;
  // Ends the event loop; the process then exits with `code`.
  virtual void exit(int code) = 0;
};

using AppHandlePtr = std::shared_ptr<AppHandle>;

}  // namespace korvash
