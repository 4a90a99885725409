/*
 * Tests enable_map and disable_map. The first copies the files at the top level of a map's staging
 * folder under mods into the game's maps folder. The second takes those files back out, matching
 * names in any letter case. Before a file is replaced, an earlier copy is kept in a hidden
 * .korvash-originals folder inside maps. A map whose staging folder is gone is withdrawn by the
 * file names its manifest entry lists. FailingFileOps makes a chosen copy or rename fail, and the
 * tests then require the folders to be exactly as they were before the call.
 */
#include "mods/maps.hpp"

#include <gtest/gtest.h>

#include "mod_test_folders.hpp"
#include "mods/folder_listing.hpp"
#include "mods/mod_manifest_file.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOps;
using testing::ModFolderTest;
using testing::read_file;
using testing::snapshot;
using testing::write_file;
using Files = std::map<std::string, std::string>;

// Digest given to each file of the map's manifest entry below, with size 8.
constexpr const char* kDeployedDigest = "c1fa83ed9f3b817e225d7994e58324f4e7da3e260281dfc89bc2ff16953c4304";

class MapsTest : public ModFolderTest {
 protected:
  // Writes straight into the maps folder, as if an earlier enable had put the file there.
  void in_maps(const std::string& name, std::string_view content) { write_file(maps / name, content); }
  // The files of the maps folder alone: a run whose last step, dropping the backup, failed leaves that
  // hidden folder behind.
  Files maps_files() const {
    Files files;
    // Dereferenced without a check, so each caller needs the maps folder to exist and be listable.
    const auto names = *list_file_names(maps);
    for (const auto& name : names) files[name] = read_file(maps / name);
    return files;
  }

  const fs::path maps = game / "maps";
};

// Sub-folders of the staging folder are not copied, and files outside maps, such as
// resources0.k7z, stay as they are.
TEST_F(MapsTest, EveryStagedFileGoesIntoTheMapsFolderUnderItsOwnName) {
  stage("arena", "Arena.dat", "map");
  stage("arena", "arena_preview.png", "preview");
  write_file(mods / "arena" / "extras" / "inner.txt", "sub-folders are not entered");
  place("resources0.k7z", "base game");

  ASSERT_TRUE(enable_map(state, *file_ops, "latest", "arena"));
  EXPECT_EQ(snapshot(maps), (Files{{"Arena.dat", "map"}, {"arena_preview.png", "preview"}}));

  // Enabling again with changed content replaces maps/Arena.dat and moves the earlier "map"
  // content into .korvash-originals.
  stage("arena", "Arena.dat", "map, updated");
  ASSERT_TRUE(enable_map(state, *file_ops, "latest", "arena"));
  // In this listing, keys ending in "/" are folders and carry empty content.
  EXPECT_EQ(game_files(), (Files{{"maps/", ""},
                                 {"maps/.korvash-originals/", ""},
                                 {"maps/.korvash-originals/Arena.dat", "map"},
                                 {"maps/Arena.dat", "map, updated"},
                                 {"maps/arena_preview.png", "preview"},
                                 {"resources0.k7z", "base game"}}));
}

// ARENA.DAT goes for the staged Arena.dat, while Arena2.dat and the Arena.dat outside maps stay,
// so matching ignores case but takes the whole name.
TEST_F(MapsTest, WithdrawingTakesTheMapsFilesInAnyLetterCaseAndNothingElse) {
  stage("arena", "Arena.dat", "staged");
  stage("arena", "arena_preview.png", "staged");
  in_maps("ARENA.DAT", "staged");
  in_maps("arena_preview.png", "staged");
  in_maps("Arena2.dat", "another map");
  place("Arena.dat", "not in the maps folder");

  ASSERT_TRUE(disable_map(state, *file_ops, "latest", "arena"));
  EXPECT_EQ(
      game_files(),
      (Files{{"maps/", ""}, {"maps/Arena2.dat", "another map"}, {"Arena.dat", "not in the maps folder"}}));
}

// No staging folder for "arena" exists here. The manifest names Arena.dat and Preview.PNG, which
// remove arena.dat and preview.png in any case, and the entry "ARENA" is not taken for "arena".
TEST_F(MapsTest, TheManifestNamesTheFilesOfAMapWhoseStagingFolderIsGone) {
  // Ids match exactly: the entry "ARENA" names another map's file.
  InstalledMod other{.id = "ARENA", .files = {{.filename = "other.dat"}}, .is_map = true};
  InstalledMod map{.id = "arena",
                   .files = {{.filename = "Arena.dat", .hash = kDeployedDigest, .size = 8},
                             {.filename = "Preview.PNG", .hash = kDeployedDigest, .size = 8}},
                   .is_map = true};
  ASSERT_TRUE(save_manifest_file(*file_ops, mods, ModManifest{.mods = {other, map}}));
  in_maps("arena.dat", "deployed");
  in_maps("preview.png", "deployed");
  in_maps("other.dat", "other map");

  ASSERT_TRUE(disable_map(state, *file_ops, "latest", "arena"));
  EXPECT_EQ(snapshot(maps), (Files{{"other.dat", "other map"}}));
}

// Disabling still succeeds and does not create the maps folder.
TEST_F(MapsTest, WithoutAMapsFolderThereIsNothingToWithdraw) {
  stage("arena", "Arena.dat", "staged");
  ASSERT_TRUE(disable_map(state, *file_ops, "latest", "arena"));
  EXPECT_FALSE(fs::exists(maps));
}

// "flat" is a file, so reading it as a folder fails with the system's text. Empty names, ".." and
// names with a separator are refused by both calls.
TEST_F(MapsTest, FolderErrorsHaveTheirTexts) {
  write_file(mods / "flat", "a file where the staging folder should be");
  EXPECT_EQ(enable_map(state, *file_ops, "latest", "never").error(),
            "Map directory not found: " + (mods / "never").string());
  EXPECT_EQ(enable_map(state, *file_ops, "latest", "flat").error(),
            "Failed to read map directory: Not a directory (os error 20)");
  for (const auto& refused : {"..", "a/b", ""}) {
    EXPECT_FALSE(enable_map(state, *file_ops, "latest", refused)) << refused;
    EXPECT_FALSE(disable_map(state, *file_ops, "latest", refused)) << refused;
  }

  stage("arena", "Arena.dat", "staged");
  write_file(base / "blocked", "a file where the install folder should be");
  // The game folder is taken under this location, and that location is a file, so creating maps
  // below it fails.
  state.write()->settings.profile_locations["latest"] = (base / "blocked").string();
  EXPECT_EQ(enable_map(state, *file_ops, "latest", "arena").error(),
            "Failed to create maps folder.\nNot a directory (os error 20)");
}

// The error names listed[1], the second file in listing order, and only two copies are made. The
// first copy must then be undone and "old A" put back.
TEST_F(MapsTest, ACopyFailureNamesTheFileAndTakesBackTheCopiesBeforeIt) {
  stage("arena", "a.dat", "A");
  stage("arena", "b.dat", "B");
  stage("arena", "c.dat", "C");
  in_maps("a.dat", "old A");
  const auto listed = *list_file_names(mods / "arena");
  const auto before = game_files();

  FailingFileOps ops(2, FailingFileOps::Kind::copy);
  const auto scoped = use_file_ops(ops);
  auto enabled = enable_map(state, *file_ops, "latest", "arena");
  ASSERT_FALSE(enabled);
  EXPECT_EQ(enabled.error(),
            "Failed to copy map file '" + listed[1] + "' to maps folder.\nInput/output error (os error 5)");
  EXPECT_EQ(ops.calls(), 2);
  EXPECT_EQ(game_files(), before);
}

TEST_F(MapsTest, EveryFailureOfEnableMapPutsTheMapsFolderBackByteForByte) {
  stage("arena", "Arena.dat", std::string(100000, 'n'));
  stage("arena", "preview.png", "new preview");
  stage("arena", "notes.txt", "");
  // A file whose name differs from a staged one only in case stays after enable, while
  // preview.png, of the same name, is replaced.
  in_maps("arena.dat", "a file of another case stays");
  in_maps("preview.png", "old preview");
  in_maps("other.dat", "other map");

  // The count of runs that failed must reach 6. The content checked next is that of a completed
  // enable.
  const int failures = expect_every_failure_rolls_back(
      [&] { return enable_map(state, *file_ops, "latest", "arena").has_value(); });
  EXPECT_GE(failures, 6);
  EXPECT_EQ(maps_files(), (Files{{"Arena.dat", std::string(100000, 'n')},
                                 {"arena.dat", "a file of another case stays"},
                                 {"notes.txt", ""},
                                 {"other.dat", "other map"},
                                 {"preview.png", "new preview"}}));
}

TEST_F(MapsTest, EveryFailureOfDisableMapBringsEveryFileBackByteForByte) {
  stage("arena", "Arena.dat", std::string(100000, 'm'));
  stage("arena", "preview.png", "preview");
  stage("arena", "empty.txt", "");
  in_maps("ARENA.dat", std::string(100000, 'm'));
  in_maps("preview.png", "preview");
  in_maps("empty.txt", "");
  in_maps("other.dat", "other map");

  // At least 4 failing runs. After them, only the file of another map is left.
  const int failures = expect_every_failure_rolls_back(
      [&] { return disable_map(state, *file_ops, "latest", "arena").has_value(); });
  EXPECT_GE(failures, 4);
  EXPECT_EQ(maps_files(), (Files{{"other.dat", "other map"}}));
}

// Disable moves each file with a rename, and the second rename fails. The error speaks of a locked
// file, and every file must stay where it was.
TEST_F(MapsTest, AFileThatCannotBeMovedIsNamedAndEveryFileStays) {
  stage("arena", "a.dat", "A");
  stage("arena", "b.dat", "B");
  in_maps("a.dat", "A");
  in_maps("b.dat", "B");
  const auto listed = *list_file_names(maps);
  const auto before = game_files();

  FailingFileOps ops(2, FailingFileOps::Kind::rename);
  const auto scoped = use_file_ops(ops);
  auto withdrawn = disable_map(state, *file_ops, "latest", "arena");
  ASSERT_FALSE(withdrawn);
  EXPECT_EQ(withdrawn.error(),
            "Cannot remove '" + listed[1] +
                "': the file is locked by another process.\nClose the game and try again.\n"
                "Input/output error (os error 5)");
  EXPECT_EQ(game_files(), before);
}

}  // namespace
}  // namespace korvash
