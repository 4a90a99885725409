/*
 * Checks read_pe_file_version, which yields the four 16-bit parts of the file version stored in a
 * PE image's version resource, or nullopt. The images come from build_pe. Parameterized cases vary
 * the builder options, and patched cases change one header byte of the default image. The file
 * tests cut, corrupt, enlarge or replace the file. Each test writes its bytes to game.exe in a
 * fresh temporary folder before reading.
 */
#include "utils/pe_version.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pe_builder.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

using testing::build_pe;
using testing::PeOptions;
using testing::PeVersionResource;
using testing::TempFolder;
using testing::write_file;

// Designated initialization leaves every other builder option at its default, so each such case
// differs from the default image only in its resource.
PeOptions with_resource(PeVersionResource resource) {
  return PeOptions{.version = std::move(resource)};
}

// expected is nullopt where the reader must find nothing. PrintTo makes gtest print the case name
// instead of the struct's bytes.
struct BuiltCase {
  std::string name;
  PeOptions options;
  std::optional<PeFileVersion> expected;
  friend void PrintTo(const BuiltCase& built, std::ostream* out) { *out << built.name; }
};

class PeVersionTest : public ::testing::TestWithParam<BuiltCase> {
 protected:
  TempFolder folder;
};

TEST_P(PeVersionTest, ReadsTheFileVersion) {
  const auto file = folder / "game.exe";
  write_file(file, build_pe(GetParam().options).bytes);
  EXPECT_EQ(read_pe_file_version(file), GetParam().expected);
}

// The lambda names each instance after its case, so the names must be unique and valid test names.
// 51 is one less than the 52 bytes, or 13 DWORDs, of VS_FIXEDFILEINFO. 0xFEEF04BC differs from the
// real 0xFEEF04BD in the last bit. Type 3 is not RT_VERSION, which is 16. The values 65535 and 256
// show that neither byte of a part is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeVersionTest,
    ::testing::Values(
        // The product version (7.7.7.7) differs, so these also show that the file version is read.
        BuiltCase{"Pe32Plus", PeOptions{}, PeFileVersion{1, 2, 3, 4}},
        BuiltCase{"Pe32", PeOptions{.pe32_plus = false}, PeFileVersion{1, 2, 3, 4}},
        BuiltCase{"EachPartIsSixteenBits", with_resource({.file_version = {65535, 0, 256, 7}}),
                  PeFileVersion{65535, 0, 256, 7}},
        BuiltCase{"ZeroVersionIsReadAsItStands", with_resource({.file_version = {0, 0, 0, 0}}),
                  PeFileVersion{}},
        BuiltCase{"NoResourceSection", PeOptions{.version = std::nullopt}, std::nullopt},
        BuiltCase{"WrongSignature", with_resource({.signature = 0xFEEF04BC}), std::nullopt},
        BuiltCase{"FixedInfoShorterThan52Bytes", with_resource({.value_length = 51}), std::nullopt},
        BuiltCase{"WrongKey", with_resource({.key = u"VS_VERSION_INFX"}), std::nullopt},
        BuiltCase{"NoVersionType", with_resource({.type_id = 3}), std::nullopt},
        BuiltCase{"DirectoryTreeLoopingBackToItsRoot", with_resource({.looping_tree = true}), std::nullopt}),
    [](const auto& named) { return named.param.name; });

struct PatchCase {
  std::string name;
  std::size_t offset;
  char value;
  friend void PrintTo(const PatchCase& patch, std::ostream* out) { *out << patch.name; }
};

// Offsets patched in the default image: 0x3E is the third byte of e_lfanew, so 0x7F makes it
// 0x007F0080, past the end. 0x86 is the low byte of the section count, after the 4 signature bytes
// and 2 machine bytes that follow 0x80. 0x0C replaces the low byte of the magic. 0x70 in the third
// byte of the resource directory's address adds 0x700000 to it.
class PeVersionPatchedTest : public ::testing::TestWithParam<PatchCase> {
 protected:
  TempFolder folder;
};

TEST_P(PeVersionPatchedTest, FindsNothing) {
  auto bytes = build_pe({}).bytes;
  bytes[GetParam().offset] = GetParam().value;
  const auto file = folder / "game.exe";
  write_file(file, bytes);
  EXPECT_EQ(read_pe_file_version(file), std::nullopt);
}

// Offsets in the built image: e_lfanew at 0x3C points at "PE\0\0" at 0x80; the optional header's magic
// is at 0x98 and its resource data directory entry at 0x98 + 112 + 16.
INSTANTIATE_TEST_SUITE_P(Cases, PeVersionPatchedTest,
                         ::testing::Values(PatchCase{"NotMz", 0x01, 'X'}, PatchCase{"NotPe", 0x81, 'X'},
                                           PatchCase{"PeHeaderPastTheEnd", 0x3E, '\x7F'},
                                           PatchCase{"UnknownOptionalHeaderMagic", 0x98, '\x0C'},
                                           PatchCase{"NoSections", 0x86, '\0'},
                                           PatchCase{"ResourceOutsideEverySection", 0x98 + 112 + 16 + 2,
                                                     '\x70'}),
                         [](const auto& named) { return named.param.name; });

// file is declared after folder, so its initializer sees a constructed folder.
class PeVersionFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path file = folder / "game.exe";
};

TEST_F(PeVersionFileTest, TruncatedFileGivesNothingUntilTheFixedInfoIsWhole) {
  const auto pe = build_pe({});
  // Covers every prefix of the image, from 0 bytes up to the whole image.
  for (std::size_t length = 0; length <= pe.bytes.size(); ++length) {
    write_file(file, pe.bytes.substr(0, length));
    // version_end is the offset just past the fixed info. Any prefix at least that long must give
    // the version, so bytes after it are not needed.
    const auto expected = length >= pe.version_end ? std::optional(PeFileVersion{1, 2, 3, 4}) : std::nullopt;
    ASSERT_EQ(read_pe_file_version(file), expected) << "length " << length;
  }
}

TEST_F(PeVersionFileTest, EveryCorruptedHeaderOrResourceByteIsReadSafely) {
  // Under the sanitizers this shows that no corrupted field leads to a read outside the buffers or a
  // loop that does not end; the results themselves vary.
  const auto pe = build_pe({});
  // Tries three values per byte: zero, only the high bit, and all bits. The result is discarded.
  for (std::size_t offset = 0; offset < pe.version_end; ++offset) {
    for (const char value : {'\0', '\x80', '\xFF'}) {
      auto bytes = pe.bytes;
      bytes[offset] = value;
      write_file(file, bytes);
      (void)read_pe_file_version(file);
    }
  }
}

TEST_F(PeVersionFileTest, HugeFileIsReadOnlyWhereNeeded) {
  write_file(file, build_pe({}).bytes);
  // A sparse 3 GiB file: reading it whole would take that much memory.
  std::filesystem::resize_file(file, std::uintmax_t{3} << 30);
  EXPECT_EQ(read_pe_file_version(file), (PeFileVersion{1, 2, 3, 4}));
}

// A missing file, a folder and an empty file each give nullopt.
TEST_F(PeVersionFileTest, UnreadablePathsGiveNothing) {
  EXPECT_EQ(read_pe_file_version(folder / "missing.exe"), std::nullopt);
  EXPECT_EQ(read_pe_file_version(folder.path()), std::nullopt);
  write_file(file, "");
  EXPECT_EQ(read_pe_file_version(file), std::nullopt);
}

}  // namespace
}  // namespace korvash
