/*
 * A windowless AppHandle for the bench programs: emit counts every event and, for the progress
 * event, keeps the payload's "current" number, which a bench reads back through events() and
 * last_current() once its run ends. Every window, tray and notification call succeeds without
 * doing anything, exit does nothing, and the window always reports as visible.
 */
#pragma once

#include <cstdint>
#include <functional>

#include "utils/app_handle.hpp"
#include "utils/progress_info.hpp"

namespace korvash::bench {

// An application with no window: it counts the events sent to it and keeps the last progress.
class CountingAppHandle : public AppHandle {
 public:
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    // A progress payload without an unsigned "current" number makes at() or get() throw, and the
    // event is then not counted.
    if (event == kProgressInfoEvent.name) last_current_ = payload.at("current").get<std::uint64_t>();
    ++events_;
  }
  Result<> show_notification(std::string_view, std::string_view, std::function<void(AppHandle&)>) override {
    return {};
  }
  Result<> set_tray_item_enabled(std::string_view, bool) override { return {}; }
  Result<> set_tray_item_checked(std::string_view, bool) override { return {}; }
  Result<> show_window() override { return {}; }
  Result<> unminimize_window() override { return {}; }
  Result<> focus_window() override { return {}; }
  Result<> hide_window() override { return {}; }
  bool is_window_visible() override { return true; }
  void exit(int) override {}

  unsigned long events() const { return events_; }
  std::uint64_t last_current() const { return last_current_; }

 private:
  unsigned long events_ = 0;
  std::uint64_t last_current_ = 0;
};

}  // namespace korvash::bench
