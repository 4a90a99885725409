/*
 * Tests reorder_mod, which moves a mod's deployed archive copies from one load order's name to
 * another's, and restore_mod_filenames, which gives them back their staged names. Only copies
 * whose bytes match the staged file move. cfg.xml, files of other orders and the player's files
 * stay where they are. A rename onto an existing file is refused, and every rename already done is
 * undone. A failure at any step puts every copy back.
 */
#include "mods/reorder_mod.hpp"

#include <gtest/gtest.h>

#include "mod_test_folders.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOps;
using testing::ModFolderTest;
using Files = std::map<std::string, std::string>;

class ReorderModTest : public ModFolderTest {
 protected:
  // Each test starts with these staged files for "hd": two archives with copies in some tests,
  // absent.k7z which never has one, and a text file.
  ReorderModTest() {
    stage("hd", "resourcesHD.k7z", "HD");
    stage("hd", "cool.k7z", "cool");
    stage("hd", "absent.k7z", "staged");
    stage("hd", "cfg.xml", "staged");
  }
};

TEST_F(ReorderModTest, CopiesMoveFromEitherOldNameToTheNewOrderedName) {
  place("resourcesHD-2.k7z", "HD");
  place("cool-2.k7z", "cool");
  place("cfg.xml", "cfg");
  place("cool-3.k7z", "another order");
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "hd", 2, 5));
  EXPECT_EQ(game_files(), (Files{{"resources5-HD.k7z", "HD"},
                                 {"cool-5.k7z", "cool"},
                                 {"cfg.xml", "cfg"},
                                 {"cool-3.k7z", "another order"}}));

  // Reordering to the same order succeeds and changes nothing. Restoring at order 5 then drops the
  // order from each moved name.
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "hd", 5, 5));
  ASSERT_TRUE(restore_mod_filenames(state, *file_ops, "latest", "hd", 5));
  EXPECT_EQ(game_files(), (Files{{"resourcesHD.k7z", "HD"},
                                 {"cool.k7z", "cool"},
                                 {"cfg.xml", "cfg"},
                                 {"cool-3.k7z", "another order"}}));
}

TEST_F(ReorderModTest, APlayersFileOfACopysNameIsNotRenamed) {
  // This cool-2.k7z holds other bytes than the staged cool.k7z, so it is never renamed. The
  // restore at order 2 finds nothing more of the mod's to move, because the HD copy is now at
  // order 5.
  place("cool-2.k7z", "the player's archive");
  place("resourcesHD-2.k7z", "HD");
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "hd", 2, 5));
  ASSERT_TRUE(restore_mod_filenames(state, *file_ops, "latest", "hd", 2));
  EXPECT_EQ(game_files(), (Files{{"cool-2.k7z", "the player's archive"}, {"resources5-HD.k7z", "HD"}}));
}

TEST_F(ReorderModTest, NothingToDoWithoutAGameFolderOrWithoutCopies) {
  // An empty game folder and a mod never staged both succeed. Without a game folder, the command
  // must not create one.
  EXPECT_TRUE(reorder_mod(state, *file_ops, "latest", "hd", 1, 2));
  EXPECT_TRUE(restore_mod_filenames(state, *file_ops, "latest", "never-staged", 1));
  EXPECT_TRUE(fs::is_empty(game));
  fs::remove_all(game);
  EXPECT_TRUE(reorder_mod(state, *file_ops, "latest", "hd", 1, 2));
  EXPECT_FALSE(fs::exists(game));
}

TEST_F(ReorderModTest, ARenameOntoAnotherFileIsRefusedAndUndone) {
  // Restoring would rename cool-4.k7z onto the player's cool.k7z. The command fails, and any copy
  // it had already renamed must be back under its order-4 name.
  place("resources4-HD.k7z", "HD");
  place("cool-4.k7z", "cool");
  place("cool.k7z", "the player's own cool.k7z");
  const auto before = game_files();
  auto restored = restore_mod_filenames(state, *file_ops, "latest", "hd", 4);
  ASSERT_FALSE(restored);
  EXPECT_EQ(
      restored.error(),
      "Cannot rename 'cool-4.k7z' to 'cool.k7z': another file of that name is already in the game folder.\n"
      "Move or remove that file and try again.");
  EXPECT_EQ(game_files(), before);
}

TEST_F(ReorderModTest, AFailedRenameNamesTheFileFoundAndPutsTheOthersBack) {
  place("resourcesHD-1.k7z", "HD");
  const auto before = game_files();
  // Only the first rename fails. The message names the file found in the game folder,
  // resourcesHD-1.k7z, not its new name.
  FailingFileOps ops(1, FailingFileOps::Kind::rename);
  const auto scoped = use_file_ops(ops);
  EXPECT_EQ(
      reorder_mod(state, *file_ops, "latest", "hd", 1, 2).error(),
      "Cannot rename 'resourcesHD-1.k7z': the file is locked by another process.\nClose the game and try "
      "again.\nInput/output error (os error 5)");
  EXPECT_EQ(game_files(), before);
}

TEST_F(ReorderModTest, EveryFailureOfARenamePutsEveryCopyBack) {
  place("resources1-HD.k7z", "HD");
  place("cool-1.k7z", "cool");
  place("cfg.xml", "cfg");
  // Both commands must have at least two failable steps, one for each archive copy. After the
  // successful reorder, both copies carry order 9 and cfg.xml keeps its name.
  EXPECT_GE(expect_every_failure_rolls_back(
                [&] { return reorder_mod(state, *file_ops, "latest", "hd", 1, 9).has_value(); }),
            2);
  EXPECT_EQ(game_files(), (Files{{"resources9-HD.k7z", "HD"}, {"cool-9.k7z", "cool"}, {"cfg.xml", "cfg"}}));
  EXPECT_GE(expect_every_failure_rolls_back(
                [&] { return restore_mod_filenames(state, *file_ops, "latest", "hd", 9).has_value(); }),
            2);
  EXPECT_EQ(game_files(), (Files{{"resourcesHD.k7z", "HD"}, {"cool.k7z", "cool"}, {"cfg.xml", "cfg"}}));
}

}  // namespace
}  // namespace korvash
