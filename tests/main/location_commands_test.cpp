/*
 * Tests the commands that set and read each edition's install location and the download location,
 * the empty-folder check, and edition commands that ask the app profile. Setting a profile
 * location creates the folder, then writes and removes a probe file named .k7_write_test. If the
 * probe fails, the error combines the folder, the system text and kProbeAdvice, and nothing is
 * stored or saved. A successful set marks the settings initialized and saves them.
 */
#include "main/location_commands.hpp"

#include <gtest/gtest.h>

#include "main/settings_file.hpp"
#include "support/launcher_state.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Appended after the system error text; the tests compare the whole message exactly.
constexpr std::string_view kProbeAdvice =
    "\n\nThis can happen if the folder is in a protected location (e.g. Program Files), or if Windows "
    "Controlled "
    "Folder Access is blocking the launcher.\nTry choosing a folder under your user directory, or add an "
    "exclusion "
    "in Windows Security > Virus & threat protection > Ransomware protection.";

class LocationCommandsTest : public ::testing::Test {
 protected:
  LocationCommandsTest() { testing::set_launcher_folders(state, base); }

  Settings settings() const { return state.read()->settings; }
  std::string settings_file() const { return read_file(settings_file_path(*state.read())); }

  TempFolder folder;
  fs::path base = folder / "local";
  State state;
  Services services;
};

TEST_F(LocationCommandsTest, ProfileLocationIsProbedStoredAndSaved) {
  const auto chosen = folder / "games/new/CE";
  // Missing parent folders are created.
  ASSERT_TRUE(set_profile_location(state, "latest", chosen.string()));

  EXPECT_TRUE(fs::is_directory(chosen));
  // The probe file is removed after the check.
  EXPECT_FALSE(fs::exists(chosen / ".k7_write_test"));
  EXPECT_EQ(settings_file(), R"({"download_location":"","initialized":true,"profile_locations":{"latest":")" +
                                 chosen.string() + R"("},"profile_versions":{}})");
  EXPECT_EQ(get_profile_location(state, "latest"), chosen.string());
}

struct ProbeFailureCase {
  const char* name;
  const char* blocker;  // what stands in the way, relative to the chosen folder's parent
  const char* chosen;   // the folder chosen, relative to the same parent
  // The system error expected from the probe.
  const char* system_text;

  friend void PrintTo(const ProbeFailureCase& c, std::ostream* out) { *out << c.name; }
};

class ProfileLocationProbeTest : public LocationCommandsTest,
                                 public ::testing::WithParamInterface<ProbeFailureCase> {};

// Both obstacles stop root as well as any other user.
TEST_P(ProfileLocationProbeTest, UnwritableFolderIsRefusedAndNothingStored) {
  const auto& c = GetParam();
  const fs::path blocker = folder / c.blocker;
  // A blocker ending in "/" has an empty filename and becomes a folder; "games/.k7_write_test/"
  // takes the probe's name, so writing it fails with EISDIR, error 21. "plain" becomes a file, so
  // "plain/games" cannot be created (ENOTDIR, error 20).
  if (blocker.filename().empty()) {
    fs::create_directories(blocker);
  } else {
    write_file(blocker, "x");
  }
  const auto before = settings();
  const auto chosen = (folder / c.chosen).string();

  EXPECT_EQ(set_profile_location(state, "beta", chosen),
            fail("Cannot write to the selected folder:\n" + chosen + "\n\n" + c.system_text +
                 std::string(kProbeAdvice)));
  EXPECT_EQ(settings(), before);
  EXPECT_FALSE(fs::exists(settings_file_path(*state.read())));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLocationProbeTest,
                         ::testing::Values(ProbeFailureCase{"BelowAFile", "plain", "plain/games",
                                                            "Not a directory (os error 20)"},
                                           ProbeFailureCase{"ProbeNameTaken", "games/.k7_write_test/",
                                                            "games", "Is a directory (os error 21)"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(LocationCommandsTest, EmptyProfileLocationMeansTheDefaultFolder) {
  // A real folder is set first, so the empty text must replace it.
  ASSERT_TRUE(set_profile_location(state, "beta", folder.path().string()));
  ASSERT_TRUE(set_profile_location(state, "beta", ""));

  // The empty text is stored rather than erased, and it still marks initialized.
  EXPECT_EQ(settings().profile_locations.at("beta"), "");
  EXPECT_TRUE(settings().initialized);
  EXPECT_EQ(get_profile_location(state, "beta"), (base / "Korvash CE - Beta").string());
}

TEST_F(LocationCommandsTest, ProfileLocationDefaultsToTheEditionFolder) {
  struct Default {
    const char* profile;
    const char* folder_name;
  };
  for (auto edition : {Default{"latest", "Korvash CE"}, Default{"beta", "Korvash CE - Beta"},
                       Default{"legacy", "Korvash Legacy"}, Default{"nightly", "nightly"}}) {
    EXPECT_EQ(get_profile_location(state, edition.profile), (base / edition.folder_name).string())
        << edition.profile;
  }
}

TEST_F(LocationCommandsTest, ProfileLocationOfAFolderThatIsNotTextUsesReplacementCharacters) {
  // The byte 0xFF is not valid UTF-8; the returned text carries U+FFFD, encoded as EF BF BD, in
  // its place.
  testing::set_launcher_folders(state, folder / "lo\xff");
  EXPECT_EQ(get_profile_location(state, "latest"), (folder / "lo\xEF\xBF\xBD/Korvash CE").string());
}

TEST_F(LocationCommandsTest, DownloadLocationNullOnlyMarksInitializedCreatesAndSaves) {
  const auto current = folder / "current/downloads";
  state.write()->settings.download_location = current.string();
  // nullopt keeps the current location, creates it, sets download_dir, marks initialized and
  // saves.
  ASSERT_TRUE(set_download_location(state, std::nullopt));

  EXPECT_TRUE(fs::is_directory(current));
  EXPECT_EQ(state.read()->download_dir, current);
  EXPECT_EQ(settings_file(), R"({"download_location":")" + current.string() +
                                 R"(","initialized":true,"profile_locations":{},"profile_versions":{}})");
  EXPECT_EQ(get_download_location(state), current.string());
}

TEST_F(LocationCommandsTest, DownloadLocationThatCannotBeCreatedIsKeptUnsaved) {
  write_file(folder / "plain", "x");
  const auto chosen = (folder / "plain/downloads").string();

  // The chosen value and the initialized mark stay in memory although creating the folder failed,
  // but nothing is saved.
  EXPECT_EQ(set_download_location(state, chosen),
            fail("Failed to create Korvash directory.\nNot a directory (os error 20)"));
  EXPECT_EQ(settings(), (Settings{.download_location = chosen, .initialized = true}));
  EXPECT_FALSE(fs::exists(settings_file_path(*state.read())));
}

TEST_F(LocationCommandsTest, IsDirEmpty) {
  fs::create_directories(folder / "empty");
  write_file(folder / "hidden/.file", "");
  write_file(folder / "plain", "x");

  // A missing path and a plain file both count as not empty, and a hidden dotfile makes a folder
  // non-empty.
  EXPECT_EQ(is_dir_empty((folder / "missing").string()), false);
  EXPECT_EQ(is_dir_empty((folder / "empty").string()), true);
  EXPECT_EQ(is_dir_empty((folder / "hidden").string()), false);
  EXPECT_EQ(is_dir_empty((folder / "plain").string()), false);
}

TEST_F(LocationCommandsTest, EditionCommandsNameAWrongAppName) {
  // App names are matched case by case, so the lower-case "korvash" is refused.
  const auto refused = fail("Unknown app profile `korvash`.");
  EXPECT_EQ(exists(state, services, "korvash", "latest"), refused);
  EXPECT_EQ(reveal_folder(state, services, "korvash", "latest"), refused);
  EXPECT_EQ(get_install_path(state, services, "korvash", "latest"), refused);
}

TEST_F(LocationCommandsTest, EditionCommandsAskTheProfile) {
  const auto game = folder / "elsewhere/Korvash - A Withered Vow";
  // The legacy game lives in its own subfolder under the chosen location.
  write_file(game / "korvash.exe", "MZ");
  ASSERT_TRUE(set_profile_location(state, "legacy", (folder / "elsewhere").string()));

  EXPECT_EQ(exists(state, services, "Korvash", "legacy"), true);
  EXPECT_EQ(get_install_path(state, services, "Korvash", "legacy"), game.string());
  EXPECT_EQ(exists(state, services, "Korvash", "latest"), false);
  // "latest" was never installed, so revealing its folder fails.
  EXPECT_EQ(reveal_folder(state, services, "Korvash", "latest"),
            fail("The install folder no longer exists on disk."));
}

}  // namespace
}  // namespace korvash
