/*
 * Tests create_for_writing, create_unique_file, write_to_disk and close_reporting by writing
 * through them and reading the result back. Functions that end a file take it by value, so each
 * test moves the file in and checks the returned error code, which is empty on success. The
 * no-space test mounts a small file system and skips when mounting is not possible.
 */
#include "platform/file_writing.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/small_file_system.hpp"
#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Several times what one write call takes at most on some file systems, with no repeating pattern.
std::string large_content() {
  // 5 MiB plus 3 bytes, so the size is not a multiple of common block sizes.
  std::string content(5 * 1024 * 1024 + 3, '\0');
  // Each byte is its index times 7919 modulo 251, so byte 1 is 138 and byte 2 is 25; a shifted,
  // repeated or lost chunk shows up in the comparison.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7919 % 251);
  return content;
}

TEST(FileWriting, AFileCreatedForWritingIsEmptiedFirstAndHoldsExactlyWhatWasWritten) {
  TempFolder folder;
  // The file starts with 100 bytes, so each round also checks that old content is cut away.
  write_file(folder / "settings", std::string(100, 'o'));
  // Short, large and then empty: the empty round after the large one checks truncation down to
  // zero.
  for (const std::string& content : {std::string("short"), large_content(), std::string()}) {
    auto file = create_for_writing(folder / "settings", owner_writes_all_read);
    ASSERT_TRUE(file) << file.error().message();
    ASSERT_FALSE(write_to_disk(std::move(*file), content));
    EXPECT_EQ(read_file(folder / "settings"), content) << content.size();
  }

  auto created = create_for_writing(folder / "new", owner_writes_all_read);
  ASSERT_TRUE(created);
  ASSERT_FALSE(close_reporting(std::move(*created)));
  // Never more than asked for; the file-creation mask may take some away.
  const auto permissions = fs::status(folder / "new").permissions();
  // The file may have fewer permission bits than requested but never extra ones, while owner write
  // must survive.
  EXPECT_EQ(permissions & ~owner_writes_all_read, fs::perms::none);
  EXPECT_EQ(permissions & fs::perms::owner_write, fs::perms::owner_write);

  // A missing parent folder gives ENOENT, not a created folder.
  const auto missing = create_for_writing(folder / "missing" / "file", owner_writes_all_read);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

// Two calls with the same prefix must give distinct names in the same folder, each the prefix plus
// six more characters.
TEST(FileWriting, UniqueFilesGetFreshNamesWithThePrefixAndExactlyThePermissionsAsked) {
  TempFolder folder;
  auto first = create_unique_file(folder.path(), ".mods.json.", owner_writes_all_read);
  auto second = create_unique_file(folder.path(), ".mods.json.", owner_writes_all_read);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path, second->path);
  for (const auto* file : {&*first, &*second}) {
    EXPECT_EQ(file->path.parent_path(), folder.path());
    EXPECT_TRUE(file->path.filename().string().starts_with(".mods.json.")) << file->path;
    EXPECT_EQ(file->path.filename().string().size(), std::string(".mods.json.").size() + 6) << file->path;
    // Wider than the private file the system makes, and not narrowed by the file-creation mask.
    EXPECT_EQ(fs::status(file->path).permissions(), owner_writes_all_read) << file->path;
  }
  ASSERT_FALSE(write_to_disk(std::move(first->file), "written"));
  EXPECT_EQ(read_file(first->path), "written");

  // A missing folder gives ENOENT for unique files as well.
  const auto missing = create_unique_file(folder / "missing", "x", owner_writes_all_read);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

// A 1 MiB file system cannot hold the 5 MiB content, so write_to_disk must report ENOSPC instead
// of succeeding on a partial write.
TEST(FileWriting, AWriteThatDoesNotFitIsAnError) {
  TempFolder folder;
  fs::create_directory(folder / "disk");
  const testing::SmallFileSystem disk(folder / "disk", 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "Mounting a file system for the test failed: " << disk.failure();

  auto file = create_for_writing(folder / "disk" / "big", owner_writes_all_read);
  ASSERT_TRUE(file);
  EXPECT_EQ(write_to_disk(std::move(*file), large_content()), std::errc::no_space_on_device);
}

}  // namespace
}  // namespace korvash::platform
