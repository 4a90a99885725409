/*
 * Tests remove_empty_dirs and recreate_dir by building trees in a fresh TempFolder and checking
 * the disk afterwards. tree() lists everything under a root as sorted relative paths, so a test
 * can compare a whole tree with one vector. remove_empty_dirs must prune folders that are empty or
 * become empty, keep the root, files and the folders above them, leave links and their targets
 * alone, and ignore a missing root. recreate_dir must return an empty Result when it succeeds, and
 * otherwise a fail message that carries the OS error text.
 */
#include "utils/directories.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// Everything below `root`, as sorted relative paths.
std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> paths;
  // By default recursive_directory_iterator does not follow directory symlinks, so a link shows up
  // as one entry and its target's contents are not listed.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    paths.push_back(fs::relative(entry.path(), root).string());
  }
  // Iteration order is unspecified, so sorting makes the comparison independent of the filesystem.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(RemoveEmptyDirs, LeavesOnlyTheRootOfAnEmptyTree) {
  testing::TempFolder folder;
  fs::create_directories(folder / "root/a/b/c");
  fs::create_directories(folder / "root/a/d");
  fs::create_directories(folder / "root/e");
  remove_empty_dirs(folder / "root");
  EXPECT_TRUE(fs::is_directory(folder / "root"));
  // Only c is empty at first; b and a empty out only once their children are gone, so removal has
  // to work from the bottom up for this tree to end empty.
  EXPECT_TRUE(tree(folder / "root").empty());
}

TEST(RemoveEmptyDirs, KeepsFilesAndTheFoldersHoldingThem) {
  testing::TempFolder folder;
  testing::write_file(folder / "root/keep/file.txt", "x");
  fs::create_directories(folder / "root/keep/empty/deeper");
  fs::create_directories(folder / "root/gone/deeper");
  testing::write_file(folder / "root/top.txt", "y");
  remove_empty_dirs(folder / "root");
  // keep stays because it holds file.txt, but its empty/deeper branch goes; gone/deeper goes
  // entirely.
  EXPECT_EQ(tree(folder / "root"), (std::vector<std::string>{"keep", "keep/file.txt", "top.txt"}));
}

// What a link points to is not the walk's to clean, whether it is empty or holds empty folders.
TEST(RemoveEmptyDirs, NeverWalksIntoALinkNorRemovesIt) {
  testing::TempFolder folder;
  fs::create_directories(folder / "elsewhere/empty");
  fs::create_directories(folder / "vacant");
  fs::create_directories(folder / "root/sub");
  // The target holds an empty folder; if the walk followed this link, elsewhere/empty would be
  // removed.
  fs::create_directory_symlink(folder / "elsewhere", folder / "root/link");
  // The target is empty, so a walk that treated the link as an empty folder would remove it;
  // root/sub survives because it holds the link.
  fs::create_directory_symlink(folder / "vacant", folder / "root/sub/link");
  remove_empty_dirs(folder / "root");
  EXPECT_TRUE(fs::is_symlink(folder / "root/link"));
  EXPECT_TRUE(fs::is_symlink(folder / "root/sub/link"));
  EXPECT_TRUE(fs::is_directory(folder / "elsewhere/empty"));
  EXPECT_TRUE(fs::is_directory(folder / "vacant"));
}

TEST(RemoveEmptyDirs, IgnoresAFolderThatIsNotThere) {
  testing::TempFolder folder;
  // A missing root must neither throw nor be created.
  remove_empty_dirs(folder / "missing");
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(RecreateDir, EmptiesOrCreatesTheFolder) {
  testing::TempFolder folder;
  testing::write_file(folder / "full/sub/file.bin", "data");
  // The nested file and its folder go, but the folder itself stays as an empty directory.
  ASSERT_EQ(recreate_dir(folder / "full"), Result<>());
  EXPECT_TRUE(fs::is_directory(folder / "full"));
  EXPECT_TRUE(fs::is_empty(folder / "full"));

  // Missing parents are created along the way.
  ASSERT_EQ(recreate_dir(folder / "new/with/parents"), Result<>());
  EXPECT_TRUE(fs::is_directory(folder / "new/with/parents"));
}

TEST(RecreateDir, ReportsAFolderThatCannotBeMade) {
  testing::TempFolder folder;
  testing::write_file(folder / "file", "in the way");
  // The parent is a regular file, so no folder can be made beneath it.
  const auto target = folder / "file/sub";
  // Expected format: the description, a newline, then the OS text with its code in parentheses.
  EXPECT_EQ(recreate_dir(target),
            fail("Failed to re-create folder `" + target.string() + "`.\nNot a directory (os error 20)"));
}

}  // namespace
}  // namespace korvash
