// Runs one patch of an installed edition against its manifest address, with progress events counted,
// then reports what it did on the standard error stream.
#include <atomic>
#include <cstdio>
#include <functional>

#include "app_profile/k7/korvash_profile.hpp"
#include "framework/app_handle.hpp"

namespace {

class CountingAppHandle : public korvash::framework::AppHandle {
 public:
  void emit(std::string_view, const nlohmann::json&) override { ++events_; }
  korvash::Result<> show_notification(std::string_view, std::string_view,
                                      std::function<void(AppHandle&)>) override {
    return {};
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

 private:
  unsigned long events_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s MANIFEST_URL GAME_FOLDER TEMP_FOLDER\n", argv[0]);
    return 2;
  }
  CountingAppHandle app;
  std::atomic<bool> cancel{false};
  const korvash::k7::KorvashProfile profile(argv[2], argv[3]);
  const auto result = profile.patch_update(app, argv[1], cancel);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  std::fprintf(stderr, "repaired %zu skipped %zu events %lu\n", result->repaired.size(),
               result->skipped.size(), app.events());
  return 0;
}
