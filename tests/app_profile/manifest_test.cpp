/*
 * Checks parse_manifest, which turns manifest text into a Manifest holding a version and a map
 * from each listed path to its sha256 text and size. Keys it does not know are skipped wherever
 * they appear, and a path listed twice keeps its later entry. Anything else that is wrong refuses
 * the whole manifest with a single message naming the field or file, plus the line and column.
 * That covers a missing or repeated field, a wrong type and a JSON syntax error.
 */
#include "app_profile/manifest.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace korvash {
namespace {

TEST(ParseManifest, ReadsTheRecordsAndIgnoresUnknownKeysAtAnyLevel) {
  // Unknown keys may hold anything, even a repeated key. size may reach the top of uint64, -0
  // reads as 0, and an empty sha256 is accepted.
  auto manifest = parse_manifest(R"({
  "built": {"at": "2024-05-01", "by": ["ci", {"n": 1, "n": 2}]},
  "version": "2.1.4",
  "files": {
    "korvash.exe": {"sha256": "ab01", "size": 18446744073709551615, "mode": 493},
    "game\\maps\\empty.dat": {"size": 0, "sha256": "ABCD"},
    "game/maps/empty.dat": {"sha256": "", "size": -0, "notes": null}
  },
  "extra": 1.5
}
)");
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version, "2.1.4");
  // Both separators name the same file on disk, but the member names stay as the server wrote them.
  EXPECT_EQ(manifest->files, (decltype(manifest->files){
                                 {"korvash.exe", {"ab01", std::numeric_limits<std::uint64_t>::max()}},
                                 {"game\\maps\\empty.dat", {"ABCD", 0}},
                                 {"game/maps/empty.dat", {"", 0}},
                             }));
}

TEST(ParseManifest, AnEmptyFileListIsValid) {
  auto manifest = parse_manifest(R"({"version": "", "files": {}})");
  ASSERT_TRUE(manifest) << manifest.error();
  // An empty version and an empty file list equal a default Manifest.
  EXPECT_EQ(*manifest, Manifest{});
}

// Unlike a repeated version, files or entry field, a repeated path is not an error.
TEST(ParseManifest, APathGivenTwiceCountsOnceAndTheLaterEntryWins) {
  auto manifest = parse_manifest(R"({"version": "1", "files": {
    "a.txt": {"sha256": "old", "size": 1},
    "b.txt": {"sha256": "bb", "size": 2},
    "a.txt": {"sha256": "new", "size": 3}}})");
  ASSERT_TRUE(manifest) << manifest.error();
  // a.txt appears once, with the later sha256 and size.
  EXPECT_EQ(manifest->files, (decltype(manifest->files){{"a.txt", {"new", 3}}, {"b.txt", {"bb", 2}}}));
}

// One refused manifest: its text and the exact error it must give.
struct Unreadable {
  const char* name;
  const char* text;
  const char* error;
};

class ParseManifestFault : public ::testing::TestWithParam<Unreadable> {};

// Errors are compared as whole strings, so both the wording and the position are fixed.
TEST_P(ParseManifestFault, RefusesTheWholeManifestNamingKeyLineAndColumn) {
  auto manifest = parse_manifest(GetParam().text);
  ASSERT_FALSE(manifest);
  EXPECT_EQ(manifest.error(), GetParam().error);
}

// Positions are 1-based. A missing field points at the closing brace of the object that lacks it,
// e.g. column 13 for {"files": {}}. A repeated key points at its closing quote, column 26 for the
// second "version". A wrong scalar points at its last character, 14 for the 2 in 12, and an array
// or object at its opening bracket. 18446744073709551616 is one past the largest size accepted
// above, so it is out of range rather than negative. Syntax errors keep the parser's own wording
// before the position.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseManifestFault,
    ::testing::Values(
        Unreadable{"MissingVersion", R"({"files": {}})", "missing field `version` at line 1 column 13"},
        Unreadable{"MissingFiles", "{\n  \"version\": \"1.0\"\n}",
                   "missing field `files` at line 3 column 1"},
        Unreadable{"MissingSha256", R"({"version": "1", "files": {"a.txt": {"size": 1}}})",
                   "missing field `sha256` at line 1 column 47"},
        Unreadable{"MissingSize", R"({"version": "1", "files": {"a.txt": {"sha256": "ab"}}})",
                   "missing field `size` at line 1 column 52"},
        Unreadable{"DuplicateVersion", R"({"version": "1", "version": "2", "files": {}})",
                   "duplicate field `version` at line 1 column 26"},
        Unreadable{"DuplicateFiles", R"({"version": "1", "files": {}, "files": {}})",
                   "duplicate field `files` at line 1 column 37"},
        Unreadable{"DuplicateSha256",
                   R"({"version": "1", "files": {"a": {"sha256": "x", "size": 1, "sha256": "y"}}})",
                   "duplicate field `sha256` at line 1 column 67"},
        Unreadable{
            "DuplicateSize",
            "{\"version\": \"1\",\n \"files\": {\n  \"a\": {\"size\": 1, \"sha256\": \"x\", \"size\": 2}}}",
            "duplicate field `size` at line 3 column 40"},
        Unreadable{
            "VersionNumber", R"({"version": 12, "files": {}})",
            "invalid type for field `version`: expected a string, found an integer at line 1 column 14"},
        Unreadable{
            "VersionBoolean", R"({"version": true, "files": {}})",
            "invalid type for field `version`: expected a string, found a boolean at line 1 column 16"},
        Unreadable{"FilesArray", R"({"version": "1", "files": []})",
                   "invalid type for field `files`: expected an object, found an array at line 1 column 27"},
        Unreadable{"EntryString", R"({"version": "1", "files": {"a/b.txt": "ab"}})",
                   "invalid type for file `a/b.txt`: expected an object, found a string at line 1 column 42"},
        Unreadable{
            "Sha256Number", R"({"version": "1", "files": {"a": {"sha256": 5, "size": 1}}})",
            "invalid type for field `sha256`: expected a string, found an integer at line 1 column 44"},
        Unreadable{
            "SizeNegative", R"({"version": "1", "files": {"a": {"sha256": "x", "size": -1}}})",
            "invalid type for field `size`: expected an unsigned 64-bit integer, found a negative integer "
            "at line 1 column 58"},
        Unreadable{
            "SizeFractional", R"({"version": "1", "files": {"a": {"sha256": "x", "size": 1.5}}})",
            "invalid type for field `size`: expected an unsigned 64-bit integer, found a floating-point "
            "number at line 1 column 59"},
        Unreadable{
            "SizeBeyond64Bits",
            R"({"version": "1", "files": {"a": {"sha256": "x", "size": 18446744073709551616}}})",
            "invalid type for field `size`: expected an unsigned 64-bit integer, found an integer out of "
            "range at line 1 column 76"},
        Unreadable{
            "SizeString", R"({"version": "1", "files": {"a": {"sha256": "x", "size": "1"}}})",
            "invalid type for field `size`: expected an unsigned 64-bit integer, found a string at line 1 "
            "column 59"},
        Unreadable{"SizeNull", R"({"version": "1", "files": {"a": {"sha256": "x", "size": null}}})",
                   "invalid type for field `size`: expected an unsigned 64-bit integer, found null at line 1 "
                   "column 60"},
        Unreadable{
            "SizeObject", R"({"version": "1", "files": {"a": {"sha256": "x", "size": {}}}})",
            "invalid type for field `size`: expected an unsigned 64-bit integer, found an object at line 1 "
            "column 57"},
        Unreadable{"NotAnObject", "[]",
                   "invalid type for the manifest: expected an object, found an array at line 1 column 1"},
        Unreadable{
            "TrailingText", "{\"version\": \"1\", \"files\": {}}\n}",
            "syntax error while parsing value - unexpected '}'; expected end of input at line 2 column 1"},
        Unreadable{
            "NotJson", R"({"version": "1", "files": {"a": {"sha256": "x", "size": 1,}}})",
            "syntax error while parsing object key - unexpected '}'; expected string literal at line 1 "
            "column 59"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace korvash
