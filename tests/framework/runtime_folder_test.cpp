#include "framework/runtime_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;

const std::string app_id = "net.example.app";

fs::path fallback_in(const TempFolder& temp) {
  return temp / (app_id + "-" + std::to_string(::geteuid()));
}

TEST(RuntimeFolder, IsTheSessionsRuntimeFolderWhenSet) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", temp.path().string());
  EXPECT_EQ(runtime_folder(app_id), temp.path());
}

TEST(RuntimeFolder, WithoutOneIsAPrivateFolderInTheTemporaryFolder) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", temp.path().string());
  for (int start = 0; start < 2; ++start) {  // made by the first start, taken as it is by the next
    auto folder = runtime_folder(app_id);
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, fallback_in(temp));
    EXPECT_EQ(fs::status(*folder).permissions(), fs::perms::owner_all);
  }
}

TEST(RuntimeFolder, ARelativeRuntimeFolderIsIgnored) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", "relative/run");
  ScopedEnv tmpdir("TMPDIR", temp.path().string());
  EXPECT_EQ(runtime_folder(app_id), fallback_in(temp));
}

TEST(RuntimeFolder, AFallbackThatOthersCouldReachIsRefused) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv tmpdir("TMPDIR", temp.path().string());

  fs::create_directory(fallback_in(temp));
  fs::permissions(fallback_in(temp), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  auto open_folder = runtime_folder(app_id);
  ASSERT_FALSE(open_folder);
  EXPECT_EQ(open_folder.error(),
            "The runtime folder " + fallback_in(temp).string() + " is not private to this user.");

  fs::remove(fallback_in(temp));
  fs::create_directory(temp / "elsewhere");
  fs::permissions(temp / "elsewhere", fs::perms::owner_all);
  fs::create_directory_symlink(temp / "elsewhere", fallback_in(temp));
  EXPECT_FALSE(runtime_folder(app_id)) << "a link may point into another user's folder";
}

}  // namespace
}  // namespace korvash::framework
