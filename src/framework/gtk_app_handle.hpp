#pragma once

#include <functional>
#include <memory>

#include "framework/bridge/bridge.hpp"
#include "framework/bridge/main_thread.hpp"
#include "framework/lifecycle/event_loop.hpp"
#include "framework/tray/tray.hpp"
#include "framework/window/main_window.hpp"
#include "utils/app_handle.hpp"

namespace korvash::framework {

// The parts of the running application that the handle reaches; all of them live on the
// user-interface thread.
struct Shell {
  MainWindow* window = nullptr;
  Tray* tray = nullptr;
  Bridge* bridge = nullptr;
  EventLoop* loop = nullptr;
};

// The application handle over GTK. Events may come from any thread; everything else belongs to the
// user-interface thread. Once the application has ended, events are dropped and the other calls fail.
// Progress that the page has not been shown yet gives way to newer progress of the same phase and total.
class GtkAppHandle final : public AppHandle, public std::enable_shared_from_this<GtkAppHandle> {
 public:
  explicit GtkAppHandle(std::shared_ptr<MainThread> main_thread) : main_thread_(std::move(main_thread)) {}

  void attach(Shell shell) { shell_ = shell; }
  void detach() { shell_ = {}; }

  void emit(std::string_view event, const nlohmann::ordered_json& payload) override;
  Result<> show_notification(std::string_view title, std::string_view body,
                             std::function<void(AppHandle&)> on_activated) override;
  Result<> set_tray_item_enabled(std::string_view id, bool enabled) override;
  Result<> set_tray_item_checked(std::string_view id, bool checked) override;
  Result<> show_window() override;
  Result<> unminimize_window() override;
  Result<> focus_window() override;
  Result<> hide_window() override;
  bool is_window_visible() override;
  void exit(int code) override;

 private:
  // Null once the window is gone.
  GtkWindow* window() const;
  Result<> on_window(void (*action)(GtkWindow*));
  Result<> on_tray(const std::function<Result<>(Tray&)>& action);

  const std::shared_ptr<MainThread> main_thread_;
  Shell shell_;
};

}  // namespace korvash::framework
