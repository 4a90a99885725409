/*
 * Checks file_sha256 against known digests of contents written to a temp file, and checks its two
 * failure messages. Each DigestCase pairs a readable name with content and the expected lowercase
 * hex; PrintTo makes gtest print just that name instead of megabytes of content. A missing file
 * fails when opened, while a folder opens and fails only when read, so the two messages tell the
 * stages apart.
 */
#include "utils/file_sha256.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using ::testing::StartsWith;

// The name also becomes the test's suffix in the instantiation below.
struct DigestCase {
  const char* name;
  std::string content;
  const char* sha256;
};

// gtest finds PrintTo by argument-dependent lookup in this namespace and uses it when it prints a
// case.
void PrintTo(const DigestCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class FileSha256Test : public ::testing::TestWithParam<DigestCase> {
 protected:
  testing::TempFolder folder_;
};

TEST_P(FileSha256Test, GivesTheLowerCaseHexDigest) {
  testing::write_file(folder_ / "file", GetParam().content);
  EXPECT_EQ(file_sha256(folder_ / "file"), GetParam().sha256);
}

// Sizes around the read block (1 MiB), where a lost, doubled or reordered block would show.
INSTANTIATE_TEST_SUITE_P(
    Contents, FileSha256Test,
    ::testing::Values(
        DigestCase{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"one_block", std::string(1 << 20, 'a'),
                   "9bc1b2a288b26af7257a36277ae3816a7d4f16e89c1e7e77d0a5c48bad62b360"},
        DigestCase{"block_and_a_byte", std::string((1 << 20) + 1, 'a'),
                   "4a3f0c0c213adea174f9a3d4c13177315b588bdb2e9c1012d3d0bf0453ca0f6a"},
        DigestCase{"three_blocks_and_more", std::string(3 * (1 << 20) + 7, 'a'),
                   "7d8aedf62548b6943c912ca5192d7a2c13322cd689d7a47d4b3944b4bb2e30c6"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// "Failed to open" comes from the open step, "Error reading" from the read step.
TEST(FileSha256, FailsForAMissingFileOrAFolder) {
  testing::TempFolder folder;
  const auto missing = folder / "missing";
  EXPECT_EQ(file_sha256(missing), fail("Failed to open `" + missing.string() +
                                       "` for hashing.\nNo such file or directory (os error 2)"));
  EXPECT_EQ(file_sha256(folder.path()), fail("Error reading `" + folder.path().string() +
                                             "` for hashing.\nIs a directory (os error 21)"));
}

}  // namespace
}  // namespace korvash
