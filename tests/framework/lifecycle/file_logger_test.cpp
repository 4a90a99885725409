#include "framework/lifecycle/file_logger.hpp"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>

#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;

TEST(FileLogger, TheLogFolderIsInTheProgramsDataFolder) {
  TempFolder temp;
  {
    ScopedEnv data("XDG_DATA_HOME", temp.path().string());
    EXPECT_EQ(log_folder("net.example.app"), temp / "net.example.app" / "logs");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", temp.path().string());
    EXPECT_EQ(log_folder("net.example.app"), temp / ".local/share/net.example.app/logs");
  }
}

TEST(FileLogger, RecordsGoToARotatingFileOfAtMost40000Bytes) {
  TempFolder temp;
  ScopedEnv data("XDG_DATA_HOME", temp.path().string());
  const auto previous = spdlog::default_logger();
  install_file_logger("net.example.app", "example");
  const std::string line(1000, 'x');
  for (int i = 0; i < 100; ++i) spdlog::info("record {} {}", i, line);
  spdlog::set_default_logger(previous);

  const auto folder = temp / "net.example.app" / "logs";
  const auto current = testing::read_file(folder / "example.log");
  EXPECT_NE(current.find("record 99 "), std::string::npos);
  ASSERT_TRUE(fs::exists(folder / "example.1.log"));
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_LE(entry.file_size(), 40'000u) << entry.path();
  }
}

}  // namespace
}  // namespace korvash::framework
