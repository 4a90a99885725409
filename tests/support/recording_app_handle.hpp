#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utils/app_handle.hpp"

namespace korvash::testing {

// An application handle that keeps what the core asked of it. Events may come from any thread.
class RecordingAppHandle : public AppHandle {
 public:
  struct Event {
    std::string name;
    nlohmann::ordered_json payload;  // as sent, in its field order
  };

  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(event), payload});
  }

  Result<> show_notification(std::string_view title, std::string_view body,
                             std::function<void(AppHandle&)> on_activated) override {
    {
      std::lock_guard lock(mutex_);
      notification_clicks_.push_back(std::move(on_activated));
    }
    return record_call("show_notification " + std::string(title) + "|" + std::string(body));
  }

  Result<> set_tray_item_enabled(std::string_view id, bool enabled) override {
    return record_call(std::string("set_tray_item_enabled ") + std::string(id) +
                       (enabled ? " true" : " false"));
  }
  Result<> set_tray_item_checked(std::string_view id, bool checked) override {
    return record_call(std::string("set_tray_item_checked ") + std::string(id) +
                       (checked ? " true" : " false"));
  }
  Result<> show_window() override { return record_call("show_window"); }
  Result<> unminimize_window() override { return record_call("unminimize_window"); }
  Result<> focus_window() override { return record_call("focus_window"); }
  Result<> hide_window() override { return record_call("hide_window"); }
  bool is_window_visible() override {
    std::lock_guard lock(mutex_);
    return window_visible_;
  }
  void exit(int code) override { record_call("exit " + std::to_string(code)); }

  // Clicks the `index`-th notification shown, as the desktop would.
  void click_notification(std::size_t index) {
    std::function<void(AppHandle&)> click;
    {
      std::lock_guard lock(mutex_);
      click = notification_clicks_.at(index);
    }
    click(*this);
  }
  // Calls of these names are still recorded, then fail.
  void fail_calls(std::set<std::string, std::less<>> names) {
    std::lock_guard lock(mutex_);
    failing_ = std::move(names);
  }

  void set_window_visible(bool visible) {
    std::lock_guard lock(mutex_);
    window_visible_ = visible;
  }

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The payloads of the events of one name, in the order they were sent, as values to compare.
  std::vector<nlohmann::json> payloads(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> found;
    for (const Event& event : events_) {
      if (event.name == name) found.push_back(event.payload);
    }
    return found;
  }
  // Every other call, as "name arguments", in order.
  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  Result<> record_call(std::string call) {
    std::lock_guard lock(mutex_);
    const bool fails = failing_.contains(std::string_view(call).substr(0, call.find(' ')));
    calls_.push_back(std::move(call));
    if (fails) return fail("The recording handle was told to fail this call.");
    return {};
  }

  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::string> calls_;
  bool window_visible_ = true;
  std::set<std::string, std::less<>> failing_;
  std::vector<std::function<void(AppHandle&)>> notification_clicks_;
};

}  // namespace korvash::testing
