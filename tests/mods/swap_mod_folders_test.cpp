/*
 * Tests swap_mod_folders, which trades the names of two staging folders of one profile. With both
 * folders present their contents change places. With one present it takes the other name. With
 * neither present, or the same id given twice, nothing changes. A failure at any step must leave
 * both folders where they were. Ids that are not a single name, or that name a plain file, are
 * refused without touching anything.
 */
#include "mods/swap_mod_folders.hpp"

#include <gtest/gtest.h>

#include "mod_test_folders.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::ModFolderTest;
using testing::snapshot;
using Files = std::map<std::string, std::string>;

class SwapModFoldersTest : public ModFolderTest {};

TEST_F(SwapModFoldersTest, TwoFoldersTradeNamesAndSwapBack) {
  stage("hd", "hd.k7z", "installed");
  stage("hd", "cfg.xml", "installed settings");
  stage("hd.incoming", "hd.k7z", "new");

  ASSERT_TRUE(swap_mod_folders(state, *file_ops, "latest", "hd", "hd.incoming"));
  EXPECT_EQ(snapshot(mods / "hd"), (Files{{"hd.k7z", "new"}}));
  EXPECT_EQ(snapshot(mods / "hd.incoming"),
            (Files{{"cfg.xml", "installed settings"}, {"hd.k7z", "installed"}}));
  // No holding folder is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(mods), fs::directory_iterator()), 2);

  // Swapping the same pair again brings back the original contents.
  ASSERT_TRUE(swap_mod_folders(state, *file_ops, "latest", "hd", "hd.incoming"));
  EXPECT_EQ(snapshot(mods / "hd"), (Files{{"cfg.xml", "installed settings"}, {"hd.k7z", "installed"}}));
}

TEST_F(SwapModFoldersTest, ALoneFolderTakesTheOtherName) {
  stage("hd.incoming", "hd.k7z", "new");
  ASSERT_TRUE(swap_mod_folders(state, *file_ops, "latest", "hd", "hd.incoming"));
  EXPECT_EQ(snapshot(mods / "hd"), (Files{{"hd.k7z", "new"}}));
  EXPECT_FALSE(fs::exists(mods / "hd.incoming"));

  // With only hd present now, the second swap moves it back to hd.incoming.
  ASSERT_TRUE(swap_mod_folders(state, *file_ops, "latest", "hd", "hd.incoming"));
  EXPECT_FALSE(fs::exists(mods / "hd"));
  EXPECT_TRUE(swap_mod_folders(state, *file_ops, "latest", "neither", "nor"));
  // Naming the same folder twice succeeds and leaves it exactly as it was.
  EXPECT_TRUE(swap_mod_folders(state, *file_ops, "latest", "hd.incoming", "hd.incoming"));
  EXPECT_EQ(snapshot(mods), (Files{{"hd.incoming/", ""}, {"hd.incoming/hd.k7z", "new"}}));
}

TEST_F(SwapModFoldersTest, EveryFailedStepLeavesBothFoldersWhereTheyWere) {
  stage("hd", "hd.k7z", "installed");
  stage("hd.incoming", "hd.k7z", "new");
  const int failures = expect_every_failure_rolls_back(
      [&] { return swap_mod_folders(state, *file_ops, "latest", "hd", "hd.incoming").has_value(); });
  // At least three steps must be able to fail before a swap succeeds. After the successful run, hd
  // holds the incoming content.
  EXPECT_GE(failures, 3);
  EXPECT_EQ(snapshot(mods / "hd"), (Files{{"hd.k7z", "new"}}));
}

TEST_F(SwapModFoldersTest, RefusesIdsThatAreNoFolderNamesAndFilesThatAreNoFolders) {
  stage("hd", "hd.k7z", "installed");
  // mods.json is a plain file beside the staging folders, used as an id that names no folder.
  std::ofstream(mods / "mods.json") << "{}";
  const auto before = snapshot(base.path());

  auto refused = swap_mod_folders(state, *file_ops, "latest", "hd", "../hd");
  ASSERT_FALSE(refused);
  // The climbing id is refused by its name. The file id fails only when the swap is tried. Neither
  // changes anything on disk.
  EXPECT_EQ(refused.error(), "Invalid mod id \"../hd\": it must be a single file or folder name.");
  auto not_folder = swap_mod_folders(state, *file_ops, "latest", "hd", "mods.json");
  ASSERT_FALSE(not_folder);
  EXPECT_TRUE(not_folder.error().starts_with("Failed to swap mod folders.")) << not_folder.error();
  EXPECT_EQ(snapshot(base.path()), before);
}

}  // namespace
}  // namespace korvash
