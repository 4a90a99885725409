/*
 * Checks hash_file against fixed hex digests for files of 0, 3 and 8193 bytes, and checks that
 * opening a missing path or a folder fails with a message naming the path, followed by the
 * system's error text and number.
 */
#include "mods/mod_hash.hpp"

#include <gtest/gtest.h>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using testing::TempFolder;
using testing::write_file;

TEST(ModHash, DigestsOfFilesAcrossTheReadBlockSize) {
  TempFolder folder;
  struct Case {
    std::string content;
    const char* digest;
  };
  const std::vector<Case> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // One block and one byte more: the last read is short.
      {std::string(8193, 'a'), "9c10c48d1f1d6618db88fde2c25409181c9201ed34ec6815d62bcf57c10d177b"},
  };
  for (const auto& [content, digest] : cases) {
    write_file(folder / "file", content);
    // Each case rewrites the same file, so one folder serves all three cases, and the content size
    // printed on failure tells which case broke.
    EXPECT_EQ(*hash_file((folder / "file").string()), digest) << content.size();
  }
}

TEST(ModHash, FoldersAndMissingFilesGiveTheOpenMessage) {
  TempFolder folder;
  const auto missing = (folder / "missing.k7z").string();
  EXPECT_EQ(hash_file(missing).error(),
            "Failed to open file for hashing: " + missing + "\nNo such file or directory (os error 2)");
  EXPECT_EQ(hash_file(folder.path().string()).error(),
            "Failed to open file for hashing: " + folder.path().string() + "\nIs a directory (os error 21)");
}

}  // namespace
}  // namespace korvash
