/*
 * Checks the settings file kept in launcher_dir. reset_settings puts back defaults, whose download
 * location is root_dir, and saves them. save_settings writes all settings as one compact JSON line
 * by way of a temporary file that replaces the old one. create_download_dir makes the folder named
 * by download_location and records it in download_dir. Each test works in a fresh temporary folder
 * laid out as the launcher expects, and system errors come back as a line naming the step, then
 * the OS text with its code.
 */
#include "main/settings_file.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using testing::read_file;
using testing::TempFolder;

class SettingsFileTest : public ::testing::Test {
 protected:
  // Sets base_dir, root_dir (Korvash) and launcher_dir beneath it, but creates only launcher_dir
  // and its parents on disk.
  SettingsFileTest() {
    state.base_dir = folder.path();
    state.root_dir = folder / "Korvash";
    state.launcher_dir = state.root_dir / "Launcher";
    std::filesystem::create_directories(state.launcher_dir);
  }

  TempFolder folder;
  LauncherState state;
};

TEST_F(SettingsFileTest, ResetWritesTheDefaultsAsOneLine) {
  state.settings =
      Settings{.download_location = "/x", .initialized = true, .profile_versions = {{"beta", "1"}}};
  ASSERT_TRUE(reset_settings(state));

  // The defaults leave everything empty or false except download_location, which becomes root_dir.
  // Keys are written in a fixed order, with empty maps as {}.
  EXPECT_EQ(state.settings, Settings{.download_location = state.root_dir.string()});
  EXPECT_EQ(read_file(settings_file_path(state)),
            "{\"download_location\":\"" + state.root_dir.string() +
                "\",\"initialized\":false,\"profile_locations\":{},\"profile_versions\":{}}");
}

TEST_F(SettingsFileTest, SaveReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  testing::write_file(settings_file_path(state),
                      R"({"download_location":"","initialized":true,"old":"kept?"})");
  state.settings = Settings{.download_location = "/d", .initialized = true};
  ASSERT_TRUE(save_settings(state));

  EXPECT_EQ(read_file(settings_file_path(state)),
            R"({"download_location":"/d","initialized":true,"profile_locations":{},"profile_versions":{}})");
  // Only the settings file is left in launcher_dir, so no temporary file remains after a save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(state.launcher_dir), {}), 1);
}

TEST_F(SettingsFileTest, FailedSaveKeepsThePreviousFile) {
  const std::string previous = R"({"download_location":"/old","initialized":true})";
  testing::write_file(settings_file_path(state), previous);
  // A folder where the new file would go makes the save fail whoever runs the test.
  std::filesystem::create_directory(state.launcher_dir / ".settings.json.tmp");

  state.settings.download_location = "/new";
  auto saved = save_settings(state);
  ASSERT_FALSE(saved);
  // The error joins the step to the OS message and its number; here error 21 comes from the folder
  // in the way.
  EXPECT_EQ(saved.error(), "Failed to create settings file.\nIs a directory (os error 21)");
  EXPECT_EQ(read_file(settings_file_path(state)), previous);
}

TEST_F(SettingsFileTest, SaveIntoAMissingFolderFailsWithTheSystemText) {
  // launcher_dir now names a folder that does not exist, and save does not create it.
  state.launcher_dir = folder / "missing";
  auto saved = save_settings(state);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Failed to create settings file.\nNo such file or directory (os error 2)");
}

TEST_F(SettingsFileTest, ResetWhoseSaveFailsStillKeepsTheDefaults) {
  state.launcher_dir = folder / "missing";
  state.settings.initialized = true;
  // The defaults stay in memory even though the save fails, so the caller gets an error but not
  // the old values.
  EXPECT_FALSE(reset_settings(state));
  EXPECT_EQ(state.settings, Settings{.download_location = state.root_dir.string()});
}

TEST_F(SettingsFileTest, DownloadDirIsCreatedWithItsParents) {
  state.settings.download_location = (folder / "a" / "b" / "c").string();
  ASSERT_TRUE(create_download_dir(state));
  // download_dir becomes the path made from download_location, with each missing parent created.
  EXPECT_EQ(state.download_dir, folder / "a" / "b" / "c");
  EXPECT_TRUE(std::filesystem::is_directory(state.download_dir));
}

TEST_F(SettingsFileTest, EmptyDownloadLocationCreatesNothing) {
  // An empty download_location clears download_dir, set beforehand here, and creates no folder.
  state.download_dir = "/previous";
  ASSERT_TRUE(create_download_dir(state));
  EXPECT_TRUE(state.download_dir.empty());
}

TEST_F(SettingsFileTest, DownloadDirUnderAFileFails) {
  testing::write_file(folder / "file", "x");
  // A plain file in the path makes creation fail: the create-directory line first, then the
  // not-a-directory error with code 20.
  state.settings.download_location = (folder / "file" / "sub").string();
  auto created = create_download_dir(state);
  ASSERT_FALSE(created);
  EXPECT_TRUE(created.error().starts_with("Failed to create Korvash directory.\n")) << created.error();
  EXPECT_TRUE(created.error().ends_with("(os error 20)")) << created.error();
}

}  // namespace
}  // namespace korvash
