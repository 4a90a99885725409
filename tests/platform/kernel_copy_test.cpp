/*
 * Tests kernel_copy_file: each byte is copied, a longer target is replaced in full, permission
 * bits are kept, a folder source is refused without creating the target, and a missing source
 * gives ENOENT.
 */
#include "platform/kernel_copy.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

TEST(KernelCopy, CopiesEveryByteAndReplacesALongerFile) {
  TempFolder folder;
  // 3 MiB plus 17 bytes, with the same varying bytes as the writing tests, so a lost or repeated
  // chunk shows.
  std::string large(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7919 % 251);
  // Empty, one byte and large, each over a target 100 bytes longer, so leftover tail bytes would
  // fail the check.
  for (const auto& content : {std::string(), std::string("x"), large}) {
    write_file(folder / "source", content);
    write_file(folder / "target", std::string(content.size() + 100, 'o'));
    ASSERT_FALSE(kernel_copy_file(folder / "source", folder / "target"));
    EXPECT_EQ(read_file(folder / "target"), content) << content.size();
  }
}

TEST(KernelCopy, KeepsThePermissionBitsAndRefusesAFolder) {
  TempFolder folder;
  write_file(folder / "tool", "#!/bin/sh\n");
  fs::permissions(folder / "tool", fs::perms::owner_all | fs::perms::group_read);
  ASSERT_FALSE(kernel_copy_file(folder / "tool", folder / "copy"));
  EXPECT_EQ(fs::status(folder / "copy").permissions(), fs::perms::owner_all | fs::perms::group_read);

  fs::create_directory(folder / "sub");
  // A folder source is refused with EISDIR, and no target file is left behind.
  EXPECT_EQ(kernel_copy_file(folder / "sub", folder / "copy2"), std::errc::is_a_directory);
  EXPECT_FALSE(fs::exists(folder / "copy2"));
  EXPECT_EQ(kernel_copy_file(folder / "missing", folder / "copy3"), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace korvash::platform
