#include "utils/file_sha256.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using ::testing::StartsWith;

struct DigestCase {
  const char* name;
  std::string content;
  const char* sha256;
};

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

// Sizes around the 64 KiB read block, where a lost or doubled block would show.
INSTANTIATE_TEST_SUITE_P(
    Contents, FileSha256Test,
    ::testing::Values(
        DigestCase{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"one_block", std::string(65536, 'a'),
                   "bf718b6f653bebc184e1479f1935b8da974d701b893afcf49e701f3e2f9f9c5a"},
        DigestCase{"block_and_a_byte", std::string(65537, 'a'),
                   "008ffc88d3c96a9f307524eb361e47c5222a887fc45fa0c1fb8d429c5c23b430"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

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
