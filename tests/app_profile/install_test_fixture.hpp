#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "support/fake_process_launcher.hpp"
#include "support/loopback_http_server.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {

// The start of a Windows program, and enough after it to come in several pieces.
inline const std::string kInstallerBytes = "MZ" + std::string(300 * 1024, '\x90');

inline const nlohmann::json kInstalling = {{"state", "installing"}, {"total", 0}, {"current", 0}};

// An install of the Community Edition into a temporary folder, its download served on loopback.
class InstallTest : public ::testing::Test {
 protected:
  InstallTest() { std::filesystem::create_directories(temp); }

  Result<> install(const std::string& path, std::vector<std::string> sig_urls = {}) {
    return profile().download_and_install(app, {server.url(path)}, sig_urls, cancel);
  }
  KorvashProfile profile() {
    return KorvashProfile(install_path, temp,
                          {.launcher = &launcher, .blocking_pool = &pool, .public_key = public_key},
                          default_install_path);
  }

  void serve(const std::string& path, std::string body) {
    server.set_answer(path, {.body = std::move(body)});
  }

  // Every event of the install: the download's, then one `installing`.
  void expect_downloaded_then_installing(std::uint64_t size) const {
    const auto events = app.payloads("progress_info");
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), kInstalling);
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i]["state"], "downloading");
      EXPECT_EQ(events[i]["total"], size);
    }
    EXPECT_EQ(events[events.size() - 2]["current"], size);
  }

  testing::TempFolder folder;
  std::filesystem::path install_path = folder / "Korvash CE";
  std::filesystem::path temp = folder / "Temp";
  // The install folder is the edition's default one unless a test picks another.
  std::filesystem::path default_install_path = install_path;
  testing::LoopbackHttpServer server;
  testing::RecordingAppHandle app;
  testing::FakeProcessLauncher launcher;
  TaskRuntime pool;
  std::string public_key;
  std::atomic<bool> cancel = false;
};

}  // namespace korvash::k7
