/*
 * Tests scan_game_mods, which lists mod-like archives at the top of the game folder with their
 * digest and size, and detect_unknown_mods, which also drops the archives the manifest accounts
 * for. The manifest's mods, maps and ignored names all count. A missing game folder holds nothing,
 * and a game folder that cannot be listed gives one error text from both calls.
 */
#include "mods/game_folder_scan.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mod_test_folders.hpp"
#include "mods/mod_manifest_file.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using testing::ModFolderTest;
using ::testing::UnorderedElementsAreArray;

// The digest each file is expected to report for the three bytes placed in it.
constexpr const char* kSha256OfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class GameFolderScanTest : public ModFolderTest {};

TEST_F(GameFolderScanTest, OnlyArchivesThatLookLikeModsAreListed) {
  // A top-level file counts if its name starts with "resources" and ends in ".k7z", in any letter
  // case, except the order-0 archive. Other names, a ".bak" suffix, a folder with an archive's
  // name and files in subfolders are all left out.
  for (const char* name : {"Resources0.K7Z", "resources1.k7z", "resourcesHD.k7z", "resources.k7z",
                           "mymod.k7z", "resourcesX.k7z.bak", "RESOURCESX.K7Z"}) {
    place(name, "abc");
  }
  fs::create_directories(game / "resources9.k7z");
  place("sub/resources2.k7z", "abc");

  auto scanned = scan_game_mods(state, "latest");
  ASSERT_TRUE(scanned) << scanned.error();
  std::vector<ScannedModFile> expected;
  for (const char* name : {"resources1.k7z", "resourcesHD.k7z", "resources.k7z", "RESOURCESX.K7Z"}) {
    expected.push_back({name, kSha256OfAbc, 3});
  }
  EXPECT_THAT(*scanned, UnorderedElementsAreArray(expected));
}

TEST_F(GameFolderScanTest, FilesTheManifestAccountsForAreNotUnknown) {
  InstalledMod hd{.id = "hd", .files = {{.filename = "ResourcesHD.k7z"}, {.filename = "hd.xml"}}};
  InstalledMod map{.id = "arena", .files = {{.filename = "resourcesArena.k7z"}}, .is_map = true};
  ASSERT_TRUE(save_manifest_file(*file_ops, mods,
                                 ModManifest{.mods = {hd, map}, .ignored_files = {"resources7.k7z"}}));
  // Accounted names include the manifest file under either ordered form ("resources3-HD",
  // "resourcesHD-3") or its own name, a map at order 12 in another letter case, and the ignored
  // name in capitals. "resourcesHDX" is not "resourcesHD", so it stays unknown.
  for (const char* name :
       {"resources3-HD.k7z", "resourcesHD-3.k7z", "resourcesHD.k7z", "resourcesarena-12.k7z",
        "RESOURCES7.K7Z", "resources0.k7z", "resources1.k7z", "resourcesHDX.k7z"}) {
    place(name, "abc");
  }

  auto unknown = detect_unknown_mods(state, *file_ops, "latest");
  ASSERT_TRUE(unknown) << unknown.error();
  EXPECT_THAT(*unknown, UnorderedElementsAreArray(std::vector<UnknownModFile>{
                            {"resources1.k7z", kSha256OfAbc, 3}, {"resourcesHDX.k7z", kSha256OfAbc, 3}}));
}

TEST_F(GameFolderScanTest, AMissingGameFolderHoldsNothing) {
  fs::remove_all(game);
  EXPECT_THAT(scan_game_mods(state, "latest").value(), IsEmpty());
  EXPECT_THAT(detect_unknown_mods(state, *file_ops, "latest").value(), IsEmpty());
}

TEST_F(GameFolderScanTest, AGameFolderThatCannotBeListedIsReported) {
  fs::remove_all(game);
  testing::write_file(game, "not a folder");
  // Both calls return the same error, built from the system's text.
  const auto failure = fail("Failed to read game folder: Not a directory (os error 20)");
  EXPECT_EQ(scan_game_mods(state, "latest"), failure);
  EXPECT_EQ(detect_unknown_mods(state, *file_ops, "latest"), failure);
}

}  // namespace
}  // namespace korvash
