// Downloads one address to a file with progress events counted, then reports the events and the
// process's peak memory on the standard error stream.
#include <sys/resource.h>

#include <atomic>
#include <cstdio>

#include "framework/app_handle.hpp"
#include "utils/download.hpp"
#include "utils/progress_info.hpp"

namespace {

class CountingAppHandle : public korvash::framework::AppHandle {
 public:
  void emit(std::string_view event, const nlohmann::json& payload) override {
    if (event == korvash::progress_event) last_current_ = payload.at("current").get<std::uint64_t>();
    ++events_;
  }
  korvash::Result<> set_tray_item_enabled(std::string_view, bool) override { return {}; }
  korvash::Result<> set_tray_item_checked(std::string_view, bool) override { return {}; }
  korvash::Result<> show_window() override { return {}; }
  korvash::Result<> unminimize_window() override { return {}; }
  korvash::Result<> focus_window() override { return {}; }
  korvash::Result<> hide_window() override { return {}; }
  bool is_window_visible() override { return true; }
  void exit(int) override {}

  unsigned long events() const { return events_; }
  std::uint64_t last_current() const { return last_current_; }

 private:
  unsigned long events_ = 0;
  std::uint64_t last_current_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s URL DESTINATION\n", argv[0]);
    return 2;
  }
  CountingAppHandle app;
  std::atomic<bool> cancel{false};
  const auto result = korvash::download_with_progress(argv[1], argv[2], &app, &cancel);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(stderr, "events %lu bytes %llu peak_rss_kib %ld\n", app.events(),
               static_cast<unsigned long long>(app.last_current()), usage.ru_maxrss);
  return 0;
}
