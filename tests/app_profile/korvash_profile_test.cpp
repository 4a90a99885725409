/*
 * Checks where KorvashProfile looks for the game across different folder layouts, and the errors
 * its folder and path accessors return. Each layout case builds its files and folders under a
 * fresh install folder before the profile is made. It then compares game_exe_path, game_dir,
 * exists and get_install_path with what the case expects.
 */
#include "app_profile/k7/korvash_profile.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

// The nested folder name in which the game is also looked for.
constexpr const char* kNested = "Korvash - A Withered Vow";

struct Entry {
  fs::path path;  // relative to the install folder; a trailing slash makes a folder
};

struct LayoutCase {
  const char* name;
  std::vector<Entry> entries;  // empty: not even the install folder exists
  fs::path game_exe;           // expected, relative to the install folder
  fs::path game_dir;           // empty for the install folder itself
  // What exists() must answer, which need not match whether game_exe is on disk.
  bool exists;

  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class KorvashProfileLayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  testing::TempFolder folder;
  fs::path install = folder / "Korvash CE";
};

TEST_P(KorvashProfileLayoutTest, FindsTheGame) {
  const auto& c = GetParam();
  for (const auto& entry : c.entries) {
    // A path ending in a slash has an empty filename, which marks a folder entry; "./" creates
    // just the install folder.
    if (entry.path.filename().empty()) {
      fs::create_directories(install / entry.path);
    } else {
      testing::write_file(install / entry.path, "x");
    }
  }
  KorvashProfile profile(install, folder / "Temp");

  EXPECT_EQ(profile.game_exe_path(), install / c.game_exe);
  EXPECT_EQ(profile.game_dir(), c.game_dir.empty() ? install : install / c.game_dir);
  EXPECT_EQ(profile.exists(), c.exists);
  // get_install_path reports the game folder, which is the nested one when the game was found
  // there.
  EXPECT_EQ(profile.get_install_path(), profile.game_dir().string());
}

// When no game is found, the top-level korvash.exe is the answer. A manifest.json, or anything
// named korvash.exe, at the top makes exists true. Only a nested executable, not a nested
// manifest, moves the game into the nested folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, KorvashProfileLayoutTest,
    ::testing::Values(LayoutCase{"NoInstallFolder", {}, "korvash.exe", "", false},
                      LayoutCase{"EmptyInstallFolder", {{"./"}}, "korvash.exe", "", false},
                      LayoutCase{"GameInInstallFolder", {{"korvash.exe"}}, "korvash.exe", "", true},
                      LayoutCase{"GameOneFolderDown",
                                 {{fs::path(kNested) / "korvash.exe"}},
                                 fs::path(kNested) / "korvash.exe",
                                 kNested,
                                 true},
                      LayoutCase{"BothGamesPreferTheTopOne",
                                 {{"korvash.exe"}, {fs::path(kNested) / "korvash.exe"}},
                                 "korvash.exe",
                                 "",
                                 true},
                      LayoutCase{"ManifestWithoutGame", {{"manifest.json"}}, "korvash.exe", "", true},
                      LayoutCase{"FolderNamedLikeTheGame", {{"korvash.exe/"}}, "korvash.exe", "", true},
                      LayoutCase{"ManifestOneFolderDownWithoutGame",
                                 {{fs::path(kNested) / "manifest.json"}},
                                 "korvash.exe",
                                 "",
                                 false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class KorvashProfileTest : public ::testing::Test {
 protected:
  testing::TempFolder folder;
};

TEST_F(KorvashProfileTest, RevealOfAMissingFolderFails) {
  KorvashProfile profile(folder / "gone", folder / "Temp");
  EXPECT_EQ(profile.reveal_folder(), fail("The install folder no longer exists on disk."));
}

TEST_F(KorvashProfileTest, InstallPathThatIsNotTextFails) {
  // The \xff byte makes the path impossible to convert to text.
  KorvashProfile profile(folder / "bad\xff-name", folder / "Temp");
  EXPECT_EQ(profile.get_install_path(), fail("Failed to convert install path to string."));
}

TEST_F(KorvashProfileTest, MissingGameHasNoVersionAndTriesNothing) {
  KorvashProfile profile(folder / "gone", folder / "Temp");
  testing::LogCapture log;
  // A missing game is not an error: the result is an empty optional, and LogCapture shows that
  // nothing was logged.
  auto version = profile.detect_installed_version();
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(version, Result<std::optional<std::string>>(std::nullopt));
}

}  // namespace
}  // namespace korvash::k7
