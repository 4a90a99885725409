/*
 * Tests rename_no_replace and rename_replacing through their returned error codes, empty on
 * success. Without replacing, any existing entry at the target refuses the rename and both sides
 * stay as they were; replacing puts the source in the target's place.
 */
#include "platform/renames.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

TEST(Renames, ARenameWithoutReplacingRefusesAnyEntryInTheWayAndLeavesBothAsTheyWere) {
  TempFolder folder;
  write_file(folder / "from", "moved");
  write_file(folder / "file", "kept");
  fs::create_directory(folder / "folder");
  // A dangling symlink counts as an entry in the way even though it points nowhere.
  fs::create_symlink(folder / "nowhere", folder / "dangling");
  for (const char* taken : {"file", "folder", "dangling"}) {
    EXPECT_EQ(rename_no_replace(folder / "from", folder / taken), std::errc::file_exists) << taken;
  }
  // After the refused renames the source, the file and the folder are unchanged.
  EXPECT_EQ(read_file(folder / "from"), "moved");
  EXPECT_EQ(read_file(folder / "file"), "kept");
  EXPECT_TRUE(fs::is_empty(folder / "folder"));

  ASSERT_FALSE(rename_no_replace(folder / "from", folder / "free"));
  EXPECT_EQ(read_file(folder / "free"), "moved");
  EXPECT_FALSE(fs::exists(folder / "from"));
  // The source has moved away, so a second rename finds nothing and gives ENOENT.
  EXPECT_EQ(rename_no_replace(folder / "from", folder / "again"), std::errc::no_such_file_or_directory);
}

TEST(Renames, ARenameReplacingPutsTheNewFileInTheOldOnesPlace) {
  TempFolder folder;
  write_file(folder / "new", "new");
  // The old file is longer, so a leftover tail would show if the rename merely overwrote it.
  write_file(folder / "old", "old and longer");
  ASSERT_FALSE(rename_replacing(folder / "new", folder / "old"));
  EXPECT_EQ(read_file(folder / "old"), "new");
  EXPECT_FALSE(fs::exists(folder / "new"));
  // The source is gone after the rename, so a repeat gives ENOENT.
  EXPECT_EQ(rename_replacing(folder / "new", folder / "old"), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace korvash::platform
