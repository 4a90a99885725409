#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/app_handle.hpp"

namespace korvash::testing {

// An application handle that keeps what the core asked of it. Events may come from any thread.
class RecordingAppHandle : public framework::AppHandle {
 public:
  struct Event {
    std::string name;
    nlohmann::json payload;
  };

  void emit(std::string_view event, const nlohmann::json& payload) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(event), payload});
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

  void set_window_visible(bool visible) {
    std::lock_guard lock(mutex_);
    window_visible_ = visible;
  }

  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // The payloads of the events of one name, in the order they were sent.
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
    calls_.push_back(std::move(call));
    return {};
  }

  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::string> calls_;
  bool window_visible_ = true;
};

}  // namespace korvash::testing
