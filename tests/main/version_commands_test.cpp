/*
 * Tests the three version commands against a launcher state whose folders point into a temporary
 * folder: reading the recorded version of a profile, saving one, and detecting one. Detection
 * returns a non-empty record from the settings as it is. Only when there is none does it resolve
 * the app name, read a dotted version out of the game's bytes, record it and write the settings
 * file. Whether the settings file exists afterwards shows whether a command saved anything.
 */
#include "main/version_commands.hpp"

#include <gtest/gtest.h>

#include "main/settings_file.hpp"
#include "support/launcher_state.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using Version = Result<std::optional<std::string>>;

class VersionCommandsTest : public ::testing::Test {
 protected:
  // Points the launcher folders at "local" inside the temp folder, so game installs and the
  // settings file stay within this test's own folder.
  VersionCommandsTest() { testing::set_launcher_folders(state, folder / "local"); }

  void record(const std::string& profile, const std::string& version) {
    state.write()->settings.profile_versions[profile] = version;
  }
  // A game whose bytes carry a dotted version number, in the edition's default folder.
  void install_game(const std::string& folder_name) {
    testing::write_file(folder / "local" / folder_name / "korvash.exe", "build 3.1.4.1 release");
  }
  ProfileTextMap versions() const { return state.read()->settings.profile_versions; }
  fs::path settings_path() const { return settings_file_path(*state.read()); }

  testing::TempFolder folder;
  State state;
  Services services;
};

TEST_F(VersionCommandsTest, InstalledVersionIsTheNonEmptyRecord) {
  // An empty record counts as no version, the same as a profile with no record at all.
  record("latest", "1.2.3.4");
  record("beta", "");
  EXPECT_EQ(get_installed_version(state, "Korvash", "latest"), Version("1.2.3.4"));
  EXPECT_EQ(get_installed_version(state, "Korvash", "beta"), Version(std::nullopt));
  EXPECT_EQ(get_installed_version(state, "Korvash", "legacy"), Version(std::nullopt));
}

TEST_F(VersionCommandsTest, SaveRecordsAnyTextForAnyAppName) {
  ASSERT_TRUE(save_installed_version(state, "not a game", "beta", "2.0.0.1"));
  ASSERT_TRUE(save_installed_version(state, "", "latest", ""));
  // Saving accepts any app name and text, even empty ones. The file holds every settings field at
  // its default, so the whole settings object is written, not only the versions.
  EXPECT_EQ(versions(), (ProfileTextMap{{"beta", "2.0.0.1"}, {"latest", ""}}));
  EXPECT_EQ(read_file(settings_path()),
            R"({"download_location":"","initialized":false,"profile_locations":{},)"
            R"("profile_versions":{"beta":"2.0.0.1","latest":""}})");
}

TEST_F(VersionCommandsTest, DetectReturnsTheRecordWithoutLookingAtTheDisk) {
  record("legacy", "0.9.0.0");
  install_game("Korvash Legacy");
  EXPECT_EQ(detect_installed_version(state, services, "Korvash", "legacy"), Version("0.9.0.0"));
  // The record is found before the app name is resolved.
  EXPECT_EQ(detect_installed_version(state, services, "other", "legacy"), Version("0.9.0.0"));
  // A version found in the record is returned without writing the settings file.
  EXPECT_FALSE(fs::exists(settings_path()));
}

TEST_F(VersionCommandsTest, DetectWithoutRecordOrFilesRecordsNothing) {
  record("beta", "");
  EXPECT_EQ(detect_installed_version(state, services, "Korvash", "beta"), Version(std::nullopt));
  // Detection that finds nothing leaves the empty record as it was and saves nothing.
  EXPECT_EQ(versions(), (ProfileTextMap{{"beta", ""}}));
  EXPECT_FALSE(fs::exists(settings_path()));
}

TEST_F(VersionCommandsTest, DetectRecordsAndSavesWhatTheFilesShow) {
  record("latest", "");
  install_game("Korvash CE");
  // "Korvash CE" is the folder that the fixture's "latest" profile reads, and the version found
  // there replaces the empty record and is saved.
  EXPECT_EQ(detect_installed_version(state, services, "Korvash", "latest"), Version("3.1.4.1"));
  EXPECT_EQ(read_file(settings_path()),
            R"({"download_location":"","initialized":false,"profile_locations":{},)"
            R"("profile_versions":{"latest":"3.1.4.1"}})");
}

TEST_F(VersionCommandsTest, DetectWithoutRecordResolvesTheAppName) {
  // The lower-case name is not a known app profile. The error appears only because no record
  // exists to short-cut the lookup, unlike the "other" call in the detect test above.
  EXPECT_EQ(detect_installed_version(state, services, "korvash", "latest"),
            fail("Unknown app profile `korvash`."));
}

}  // namespace
}  // namespace korvash
