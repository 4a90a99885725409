#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/result.hpp"

namespace korvash::framework {

// What the core may ask of the running application. The desktop program implements it over GTK;
// tests hand the core a recording fake.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Sends an event with a JSON payload to the page. Safe from any thread: the event is delivered on the
  // user-interface thread, in the order of the calls.
  virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;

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

}  // namespace korvash::framework
