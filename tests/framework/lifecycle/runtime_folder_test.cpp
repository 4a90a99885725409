#include "framework/lifecycle/runtime_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::framework {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;

const std::string app_id = "net.example.app";

// A user without a session runtime folder: a temporary folder and a data folder of their own.
class FallbackRuntimeFolderTest : public ::testing::Test {
 protected:
  FallbackRuntimeFolderTest() {
    fs::create_directories(tmp);
    fs::create_directories(data);
  }

  fs::path marker() const { return data / app_id / "runtime-folder"; }

  TempFolder temp;
  fs::path tmp = temp / "tmp";
  fs::path data = temp / "data";
  ScopedEnv runtime{"XDG_RUNTIME_DIR", std::nullopt};
  ScopedEnv tmpdir{"TMPDIR", tmp.string()};
  ScopedEnv data_home{"XDG_DATA_HOME", data.string()};
};

TEST(RuntimeFolder, IsTheSessionsRuntimeFolderWhenSet) {
  TempFolder temp;
  ScopedEnv runtime("XDG_RUNTIME_DIR", temp.path().string());
  EXPECT_EQ(runtime_folder(app_id), temp.path());
}

// No other user can know the name before the folder exists, yet every later start finds it.
TEST_F(FallbackRuntimeFolderTest, IsAFreshPrivateFolderThatLaterStartsFindAgain) {
  auto first = runtime_folder(app_id);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->parent_path(), tmp);
  EXPECT_TRUE(first->filename().string().starts_with(app_id + "-"));
  EXPECT_NE(first->filename().string(), app_id + "-" + std::to_string(::geteuid()));
  struct stat info {};
  ASSERT_EQ(::lstat(first->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(runtime_folder(app_id), first);

  {  // another user, with a data folder of their own, gets a folder of their own
    ScopedEnv other_data("XDG_DATA_HOME", (temp / "other-data").string());
    auto other = runtime_folder(app_id);
    ASSERT_TRUE(other) << other.error();
    EXPECT_NE(*other, *first);
  }

  // A cleaned temporary folder takes the folder with it: the next start makes another.
  fs::remove(*first);
  auto again = runtime_folder(app_id);
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(fs::is_directory(*again));
  EXPECT_EQ(runtime_folder(app_id), again);
}

TEST_F(FallbackRuntimeFolderTest, ARelativeRuntimeFolderIsIgnored) {
  ScopedEnv relative("XDG_RUNTIME_DIR", "relative/run");
  auto folder = runtime_folder(app_id);
  ASSERT_TRUE(folder) << folder.error();
  EXPECT_EQ(folder->parent_path(), tmp);
}

// Whatever the marker leads to must be this user's alone, or another user could listen in its place.
TEST_F(FallbackRuntimeFolderTest, AFolderOrMarkerThatOthersCouldReachIsRefused) {
  const uid_t someone_else = ::geteuid() + 4242;
  const bool may_give_away = ::geteuid() == 0;
  struct Case {
    const char* name;
    bool needs_root;
    std::function<void(const fs::path& folder)> spoil;
    std::string error;  // its start
  };
  const Case cases[] = {
      {"FolderOpenToTheGroup", false,
       [](const fs::path& folder) {
         fs::permissions(folder, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
       },
       "The runtime folder "},
      {"FolderALink", false,
       [&](const fs::path& folder) {
         fs::remove(folder);
         fs::create_directory(temp / "elsewhere");
         fs::permissions(temp / "elsewhere", fs::perms::owner_all);
         fs::create_directory_symlink(temp / "elsewhere", folder);
       },
       "The runtime folder "},
      {"FolderOfAnotherUser", true,
       [&](const fs::path& folder) { ASSERT_EQ(::chown(folder.c_str(), someone_else, -1), 0); },
       "The runtime folder "},
      {"MarkerOfAnotherUser", true,
       [&](const fs::path&) { ASSERT_EQ(::chown(marker().c_str(), someone_else, -1), 0); }, "The marker "},
      {"MarkerFolderOpenToWriters", false,
       [&](const fs::path&) {
         fs::permissions(marker().parent_path(), fs::perms::others_write, fs::perm_options::add);
       },
       "The folder "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && !may_give_away) continue;
    fs::remove_all(data);
    auto folder = runtime_folder(app_id);
    ASSERT_TRUE(folder) << folder.error();
    c.spoil(*folder);
    auto refused = runtime_folder(app_id);
    ASSERT_FALSE(refused) << *refused;
    EXPECT_TRUE(refused.error().starts_with(c.error)) << refused.error();
  }
}

}  // namespace
}  // namespace korvash::framework
