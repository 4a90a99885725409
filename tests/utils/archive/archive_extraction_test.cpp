/*
 * Tests extract_archive on zip and tar.gz archives written by the support builder into a sandbox
 * temp folder holding the install folder and an outside folder. Ordinary cases check where entries
 * land, how links, duplicate names and hard links are kept, and that the kind follows the file
 * name. Hostile entries run from a parameterized table for both kinds: each must fail with the
 * kind's error head, leave nothing beside the install folder and stop before later entries. Bound
 * tests build an archive ending in a large all-zero entry. They expect extraction to stop past a
 * size ratio or past the free space of a small mounted file system, leaving the install folder as
 * it was.
 */
#include "utils/archive/archive_extraction.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/archive_builder.hpp"
#include "support/small_file_system.hpp"
#include "support/temp_folder.hpp"
#include "utils/archive/extraction_budget.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveEntry;
using testing::file_entry;
using testing::folder_entry;
using testing::hard_link_entry;
using ::testing::HasSubstr;
using testing::noise;
using testing::read_file;
using ::testing::StartsWith;
using testing::symlink_entry;
using testing::ZipMethod;

// The two archive formats. Each test derives the file name, the builder and the expected error
// head from this value.
enum class Kind { zip, tar_gz };

// gtest finds this PrintTo by argument-dependent lookup and uses it to show a Kind in parameter
// names and failure output.
void PrintTo(Kind kind, std::ostream* out) {
  *out << (kind == Kind::zip ? "zip" : "tar_gz");
}

// Bytes that compress, but not to nothing, and differ from one file to the next.
std::string sample_bytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // The multiplier is odd, so distinct seeds give distinct starting states and thus different
  // state bytes for each seed.
  unsigned state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // Every seventh byte (i = 0, 7, 14, ...) comes from the state, and the others cycle through 13
    // letters. For example, i = 1 gives 'b' and i = 13 gives 'a'.
    bytes[i] = static_cast<char>(i % 7 == 0 ? (state >> 16) : 'a' + i % 13);
  }
  return bytes;
}

// 1 << 20 = 1,048,576 bytes.
constexpr std::size_t MiB = 1 << 20;

// An install folder inside a sandbox: anything that lands in the sandbox beside it escaped.
class ArchiveExtractionTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so outside_ already exists here and install_ is
  // created next.
  ArchiveExtractionTest() { fs::create_directories(install_); }

  fs::path archive_path(Kind kind) const {
    return sandbox_ / (kind == Kind::zip ? "update.zip" : "update.tar.gz");
  }

  fs::path write_archive(Kind kind, const std::vector<ArchiveEntry>& entries) const {
    const auto path = archive_path(kind);
    if (kind == Kind::zip) {
      testing::write_zip(path, entries);
    } else {
      testing::write_tar(path, entries);
    }
    return path;
  }

  // The first line of every failure text, which tells zip failures from tar.gz failures.
  static std::string failure_head(Kind kind) {
    return kind == Kind::zip ? "Error while extracting zip.\n" : "Error while extracting tar.gz.\n";
  }

  // Everything in the sandbox outside the install folder, besides the archives the test wrote.
  std::set<std::string> escaped() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(sandbox_.path())) {
      const auto name = entry.path().filename().string();
      // The two archive names and the two fixed folders are expected here. Any other top-level
      // name was written by an extraction that escaped.
      if (name != "install" && name != "update.zip" && name != "update.tar.gz" && name != "outside") {
        names.insert(name);
      }
    }
    // Everything under outside counts in full, so that folder must be empty before an extraction
    // whose result is checked with escaped().
    for (const auto& entry : fs::recursive_directory_iterator(outside_)) names.insert(entry.path().string());
    return names;
  }

  testing::TempFolder sandbox_;
  fs::path install_ = sandbox_ / "install";
  // Declared after sandbox_, so sandbox_ is ready when this runs. The lambda creates the folder,
  // so outside_ names an existing directory from the start.
  fs::path outside_ = [this] {
    fs::create_directories(sandbox_ / "outside");
    return sandbox_ / "outside";
  }();
};

TEST_F(ArchiveExtractionTest, ZipEntriesOfEveryMethodLandUnderTheTopLevelFolder) {
  // One entry per zip method used here, each 300,000 bytes under the same maps folder.
  const std::vector<std::pair<ZipMethod, std::string>> methods = {
      {ZipMethod::stored, "stored.bin"},
      {ZipMethod::deflate, "deflate.bin"},
      {ZipMethod::bzip2, "bzip2.bin"},
      {ZipMethod::zstd, "zstd.bin"},
  };
  std::vector<ArchiveEntry> entries = {folder_entry("Korvash - A Withered Vow/"),
                                       folder_entry("Korvash - A Withered Vow/maps/")};
  unsigned seed = 0;
  // Pre-increment gives seeds 1 to 4. The check below resets seed to 0 and walks the same order to
  // regenerate identical bytes.
  for (const auto& [method, name] : methods) {
    entries.push_back(
        file_entry("Korvash - A Withered Vow/maps/" + name, sample_bytes(300'000, ++seed), method));
  }
  entries.push_back(file_entry("Korvash - A Withered Vow/empty.txt", "", ZipMethod::deflate));
  // A name separated by backslashes is expected to land as nested folders, at data/backslash.txt.
  entries.push_back(file_entry("Korvash - A Withered Vow\\data\\backslash.txt", "b", ZipMethod::stored));

  ASSERT_EQ(extract_archive(write_archive(Kind::zip, entries), install_), Result<>());

  seed = 0;
  for (const auto& [method, name] : methods) {
    EXPECT_EQ(read_file(install_ / "Korvash - A Withered Vow/maps" / name), sample_bytes(300'000, ++seed))
        << name;
  }
  EXPECT_TRUE(fs::is_regular_file(install_ / "Korvash - A Withered Vow/empty.txt"));
  EXPECT_EQ(fs::file_size(install_ / "Korvash - A Withered Vow/empty.txt"), 0u);
  EXPECT_EQ(read_file(install_ / "Korvash - A Withered Vow/data/backslash.txt"), "b");
}

TEST_F(ArchiveExtractionTest, TarGzKeepsFoldersLinksInsideAndReplacesEarlierEntries) {
  // Checked byte for byte both at its own path and through the symlink that points at it.
  const auto big = sample_bytes(3'000'000, 7);
  // The leading ./ entries must land at the install root. The two readme entries share a name, and
  // the later one must win.
  const auto path = write_archive(Kind::tar_gz, {
                                                    folder_entry("./"),
                                                    file_entry("./korvash.exe", "MZ game"),
                                                    file_entry("data/big.bin", big),
                                                    file_entry("data/sub/readme.txt", "old"),
                                                    file_entry("data/sub/readme.txt", "new"),
                                                    symlink_entry("data/sub/big-link", "../big.bin"),
                                                    symlink_entry("data/up", ".."),
                                                    hard_link_entry("copy.exe", "korvash.exe"),
                                                });

  ASSERT_EQ(extract_archive(path, install_), Result<>());

  EXPECT_EQ(read_file(install_ / "korvash.exe"), "MZ game");
  EXPECT_EQ(read_file(install_ / "data/big.bin"), big);
  EXPECT_EQ(read_file(install_ / "data/sub/readme.txt"), "new");
  // Links are kept as links with their relative targets. data/sub/big-link resolves to
  // data/big.bin and data/up to the install folder itself, so both stay inside.
  EXPECT_EQ(fs::read_symlink(install_ / "data/sub/big-link"), "../big.bin");
  EXPECT_EQ(read_file(install_ / "data/sub/big-link"), big);
  EXPECT_EQ(fs::read_symlink(install_ / "data/up"), "..");
  // The hard link must share the file with korvash.exe rather than be a copy of it.
  EXPECT_TRUE(fs::equivalent(install_ / "copy.exe", install_ / "korvash.exe"));
}

TEST_F(ArchiveExtractionTest, KindComesFromTheLowerCasedFileName) {
  // The upper-case .TGZ is matched after lower-casing and read as tar.gz.
  testing::write_tar(sandbox_ / "update.TGZ", {file_entry("a.txt", "tgz")});
  ASSERT_EQ(extract_archive(sandbox_ / "update.TGZ", install_), Result<>());
  EXPECT_EQ(read_file(install_ / "a.txt"), "tgz");

  // Anything else is read as a zip, whatever it holds.
  testing::write_tar(sandbox_ / "update.EXE", {file_entry("b.txt", "tar")});
  // A tar under an .EXE name is read as zip, so the failure carries the zip head.
  EXPECT_THAT(extract_archive(sandbox_ / "update.EXE", install_).error(),
              StartsWith("Error while extracting zip.\n"));
}

// One hostile archive: a label for test names, the entries to inject, and the expected end of the
// failure text.
struct HostileCase {
  const char* label;
  std::vector<ArchiveEntry>
      entries;         // `{outside}` in a name or target stands for the sandbox's outside folder
  const char* detail;  // the end of the failure text
};

void PrintTo(const HostileCase& test_case, std::ostream* out) {
  *out << test_case.label;
}

class HostileEntryTest : public ArchiveExtractionTest,
                         public ::testing::WithParamInterface<std::tuple<Kind, HostileCase>> {
 protected:
  // Replaces only the first {outside}, nine characters long, with the outside folder's path;
  // "{outside}/abs" becomes "<sandbox>/outside/abs". Each string in the table holds at most one
  // placeholder.
  std::string with_outside(std::string text) const {
    const auto at = text.find("{outside}");
    if (at != std::string::npos) text.replace(at, 9, outside_.string());
    return text;
  }
};

TEST_P(HostileEntryTest, IsRefusedAndNothingLandsOutside) {
  const auto& [kind, test_case] = GetParam();
  // before.txt precedes the hostile entries and after.txt follows them. This shows that earlier
  // entries are written and that extraction stops at the refusal.
  std::vector<ArchiveEntry> entries = {file_entry("before.txt", "kept")};
  // Taken by value, so the shared table keeps its placeholders for the run with the other kind.
  for (auto entry : test_case.entries) {
    entry.name = with_outside(entry.name);
    entry.data = with_outside(entry.data);
    entries.push_back(entry);
  }
  entries.push_back(file_entry("after.txt", "not reached"));

  const auto extracted = extract_archive(write_archive(kind, entries), install_);

  ASSERT_FALSE(extracted.has_value());
  EXPECT_THAT(extracted.error(), StartsWith(failure_head(kind)));
  // The detail is matched as a substring after the same placeholder swap, because the kind's head
  // comes first.
  EXPECT_THAT(extracted.error(), HasSubstr(with_outside(test_case.detail)));
  EXPECT_EQ(escaped(), std::set<std::string>());
  // The entry written before the refused one stays in the install folder; it is not rolled back.
  EXPECT_EQ(read_file(install_ / "before.txt"), "kept");
  EXPECT_FALSE(fs::exists(install_ / "after.txt"));
}

// Ten cases, each run once as zip and once as tar.gz. In LinkClimbingAfterAName, up/../../.. read
// lexically from a/b only reaches the install folder. Followed through up (which is a), it climbs
// to the install folder, then the sandbox, then above it.
const HostileCase hostile_cases[] = {
    {"ParentFolder", {file_entry("../x", "out")}, "The entry `../x` leads outside the folder."},
    {"AbsolutePath",
     {file_entry("{outside}/abs", "out")},
     "The entry `{outside}/abs` leads outside the folder."},
    {"DrivePrefix", {file_entry("C:x", "out")}, "The entry `C:x` leads outside the folder."},
    {"ClimbingThroughAFolder",
     {file_entry("a/../../x", "out")},
     "The entry `a/../../x` leads outside the folder."},
    // Zip readers turn backslashes into slashes, as Windows tools write them.
    {"BackslashClimb", {file_entry("a\\..\\..\\x", "out")}, "x` leads outside the folder."},
    {"NetworkShare", {file_entry("\\\\server\\share\\x", "out")}, "leads outside the folder."},
    {"LinkOutsideThenAFileThroughIt",
     {symlink_entry("escape", "../outside"), file_entry("escape/x", "out")},
     "The link `escape` points to `../outside`, outside the folder."},
    {"AbsoluteLink",
     {symlink_entry("escape", "{outside}")},
     "The link `escape` points to `{outside}`, outside the folder."},
    {"LinkClimbingAfterAName",
     {folder_entry("a/b/"), symlink_entry("a/b/up", ".."), symlink_entry("a/b/x", "up/../../..")},
     "The link `a/b/x` points to `up/../../..`, outside the folder."},
    {"FileThroughALinkInside",
     {folder_entry("sub/"), symlink_entry("inner", "sub"), file_entry("inner/x", "through")},
     "`inner` is a link or a file, not a folder, and nothing is written through it."},
};

// Combine pairs every Kind with every case: 2 × 10 = 20 tests.
INSTANTIATE_TEST_SUITE_P(ArchiveExtraction, HostileEntryTest,
                         ::testing::Combine(::testing::Values(Kind::zip, Kind::tar_gz),
                                            ::testing::ValuesIn(hostile_cases)));

// Both cases are tar.gz, and the whole failure text must match, not just its tail.
TEST_F(ArchiveExtractionTest, HardLinksLeadingOutOrToALinkAreRefused) {
  const std::vector<std::pair<std::vector<ArchiveEntry>, std::string>> cases = {
      {{hard_link_entry("h", "../outside/x")},
       "The hard link `h` points to `../outside/x`, outside the folder."},
      // A second name for a link would carry its target to another folder.
      {{folder_entry("a/b/"), symlink_entry("a/b/up", ".."), hard_link_entry("top", "a/b/up")},
       "The hard link `top` points to `a/b/up`, which is not a file in the folder."},
  };
  // outside/x exists as a real file, so the first hard link names something actually present
  // outside.
  fs::create_directories(outside_);
  testing::write_file(outside_ / "x", "outside");
  for (const auto& [entries, detail] : cases) {
    const auto extracted = extract_archive(write_archive(Kind::tar_gz, entries), install_);
    ASSERT_FALSE(extracted.has_value()) << detail;
    EXPECT_EQ(extracted.error(), "Error while extracting tar.gz.\n" + detail);
  }
  // Neither refused hard link may leave its name behind in the install folder.
  EXPECT_FALSE(fs::exists(install_ / "h"));
  EXPECT_FALSE(fs::is_symlink(install_ / "top"));
}

TEST_F(ArchiveExtractionTest, LinksAlreadyInTheFolderAreNeverFollowed) {
  testing::write_file(outside_ / "victim.txt", "outside");
  // Before any extraction, the install folder already holds a folder link to outside and a file
  // link to a file there.
  fs::create_directory_symlink(outside_, install_ / "escape");
  fs::create_symlink(outside_ / "victim.txt", install_ / "victim.txt");

  // A file at a link's place replaces the link instead of writing through it.
  for (Kind kind : {Kind::zip, Kind::tar_gz}) {
    ASSERT_EQ(extract_archive(write_archive(kind, {file_entry("victim.txt", "inside")}), install_),
              Result<>());
    EXPECT_FALSE(fs::is_symlink(install_ / "victim.txt"));
    EXPECT_EQ(read_file(install_ / "victim.txt"), "inside");
    EXPECT_EQ(read_file(outside_ / "victim.txt"), "outside");
  }
  // A file entry below the folder link must be refused rather than written into outside.
  const auto through =
      extract_archive(write_archive(Kind::tar_gz, {file_entry("escape/x", "out")}), install_);
  EXPECT_EQ(
      through.error(),
      "Error while extracting tar.gz.\n`escape` is a link or a file, not a folder, and nothing is written "
      "through it.");
  EXPECT_FALSE(fs::exists(outside_ / "x"));
}

TEST_F(ArchiveExtractionTest, SpecialFilesAndFilesOverFoldersAreRefused) {
  // A fifo entry, and a file entry that would replace a folder, are each refused with the full
  // text.
  const std::vector<std::pair<std::vector<ArchiveEntry>, std::string>> cases = {
      {{{"pipe", ArchiveEntry::Kind::fifo}}, "The entry `pipe` is neither a file, a folder nor a link."},
      {{folder_entry("data/"), file_entry("data", "x")},
       "`data` is a folder, and an entry of that name cannot replace it."},
  };
  for (const auto& [entries, detail] : cases) {
    EXPECT_EQ(extract_archive(write_archive(Kind::tar_gz, entries), install_).error(),
              "Error while extracting tar.gz.\n" + detail);
  }
  // The refused fifo leaves nothing at its name.
  EXPECT_FALSE(fs::exists(install_ / "pipe"));
}

TEST_F(ArchiveExtractionTest, DamagedOrMissingArchivesFail) {
  // A deflated entry whose stored CRC does not match its data fails when that entry is read.
  auto bad_crc = file_entry("game.dat", sample_bytes(10'000, 3), ZipMethod::deflate);
  bad_crc.wrong_crc = true;
  EXPECT_THAT(extract_archive(write_archive(Kind::zip, {bad_crc}), install_).error(),
              StartsWith("Error while extracting zip.\nFailed to read `game.dat` from the archive.\n"));

  // An HTML error page saved under a .zip name is read as a zip and fails.
  testing::write_file(sandbox_ / "update.zip", "<!DOCTYPE html><html>error page</html>");
  EXPECT_THAT(extract_archive(sandbox_ / "update.zip", install_).error(),
              StartsWith("Error while extracting zip.\n"));

  write_archive(Kind::tar_gz, {file_entry("big.bin", sample_bytes(200'000, 4))});
  // Cuts the gzip stream in half, so decompression reaches the end early.
  fs::resize_file(archive_path(Kind::tar_gz), fs::file_size(archive_path(Kind::tar_gz)) / 2);
  EXPECT_THAT(extract_archive(archive_path(Kind::tar_gz), install_).error(),
              StartsWith("Error while extracting tar.gz.\n"));

  // The false argument writes the tar uncompressed. It is refused before any entry is written.
  testing::write_tar(archive_path(Kind::tar_gz), {file_entry("plain.txt", "not compressed")}, false);
  EXPECT_EQ(extract_archive(archive_path(Kind::tar_gz), install_).error(),
            "Error while extracting tar.gz.\nThe file is not gzip-compressed.");
  EXPECT_FALSE(fs::exists(install_ / "plain.txt"));

  // A missing archive fails at opening, with the system's error text.
  EXPECT_EQ(extract_archive(sandbox_ / "missing.zip", install_).error(),
            "Error while opening file.\nNo such file or directory (os error 2)");
}

// Past a bound the extraction stops, and what it wrote goes again; what the folder held before stays.
struct BoundCase {
  const char* label;
  // Picks the archive format, and with it the error head checked on failure.
  Kind kind;
  std::optional<std::uint32_t> declared_size;  // zip only: the size its headers claim for the big entry
};

void PrintTo(const BoundCase& test_case, std::ostream* out) {
  *out << test_case.label;
}

// Three cases: honest zip and tar.gz headers, and a zip whose headers claim 4096 bytes for the big
// entry.
const BoundCase bound_cases[] = {
    {"Zip", Kind::zip, std::nullopt},
    {"TarGz", Kind::tar_gz, std::nullopt},
    // Only the bytes really written can tell.
    {"ZipWhoseHeadersUnderstateTheSize", Kind::zip, 4096},
};
// Named references to the honest cases, for tests that run them directly instead of as parameters.
const BoundCase& honest_zip = bound_cases[0];
const BoundCase& honest_tar_gz = bound_cases[1];

class ExtractionBoundTest : public ArchiveExtractionTest {
 protected:
  // A few files, the last of them `big` (zeros, which compress to nearly nothing) after `packed` bytes
  // that do not compress.
  fs::path write_bounded_archive(const BoundCase& test_case, std::size_t big, std::size_t packed) const {
    // The zeros entry goes last, after the exe and a stored entry of packed uncompressible bytes,
    // which sets most of the archive's size.
    auto zeros = file_entry("Korvash/data/zeros.bin", std::string(big, '\0'), ZipMethod::deflate);
    // nullopt keeps the true size in the headers, while a value overrides it for zip.
    zeros.declared_size = test_case.declared_size;
    return write_archive(test_case.kind,
                         {folder_entry("Korvash/"), file_entry("Korvash/korvash.exe", "MZ game"),
                          file_entry("Korvash/data/packed.bin", noise(packed), ZipMethod::stored), zeros});
  }

  void expect_stopped_and_removed(const Result<>& extracted, Kind kind, const std::string& text) const {
    ASSERT_FALSE(extracted.has_value());
    EXPECT_THAT(extracted.error(), StartsWith(failure_head(kind) + text));
    // Only before.txt with its earlier content may remain. Everything the extraction wrote must be
    // removed again.
    EXPECT_EQ(testing::snapshot(install_), (std::map<std::string, std::string>{{"before.txt", "kept"}}));
  }
};

class CompressionRatioTest : public ExtractionBoundTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(CompressionRatioTest, AnArchiveUnpackingFarPastItsSizeIsStopped) {
  // Written before the extraction, so the check can tell earlier contents from what the archive
  // added.
  testing::write_file(install_ / "before.txt", "kept");
  // The zeros entry is 4 MiB past ratio_free_bytes, while only 4096 bytes of noise add to the
  // archive. The output therefore runs far past 100 times the archive size.
  const auto archive = write_bounded_archive(GetParam(), ratio_free_bytes + 4 * MiB, 4096);

  expect_stopped_and_removed(extract_archive(archive, install_), GetParam().kind,
                             "Unpacking stopped: the archive unpacks to more than 100 times its size of ");
}

INSTANTIATE_TEST_SUITE_P(ArchiveExtraction, CompressionRatioTest, ::testing::ValuesIn(bound_cases));

// The install folder is a file system of its own with 4 MiB to spare beyond the margin.
class FreeSpaceTest : public ExtractionBoundTest, public ::testing::WithParamInterface<BoundCase> {
 protected:
  void SetUp() override {
    // Without a mounted file system these tests cannot run, so they are skipped with the mount's
    // failure text.
    if (!disk_.mounted()) GTEST_SKIP() << "Mounting a file system for the test failed: " << disk_.failure();
    // Written after the mount, so before.txt lives on the small file system.
    testing::write_file(install_ / "before.txt", "kept");
  }

  // Built after the base members, so install_ already exists as the mount point. Its size leaves 4
  // MiB above free_space_margin.
  testing::SmallFileSystem disk_{install_, free_space_margin + 4 * MiB};
};

TEST_F(FreeSpaceTest, AnArchiveThatFitsIsUnpacked) {
  // Only the honest cases are used here. 2 MiB of zeros plus 1 MiB of noise fit within the 4 MiB
  // to spare.
  for (const auto& test_case : {honest_zip, honest_tar_gz}) {
    const auto extracted = extract_archive(write_bounded_archive(test_case, 2 * MiB, MiB), install_);
    ASSERT_TRUE(extracted.has_value()) << extracted.error();
    EXPECT_EQ(fs::file_size(install_ / "Korvash/data/zeros.bin"), 2 * MiB);
    // Removes the unpacked folder, so the second archive starts with the same free space.
    fs::remove_all(install_ / "Korvash");
  }
}

// The archive holds 72 MiB of zeros plus 1 MiB of stored noise, so it is over 1 MiB. Its 73 MiB of
// output therefore stays under 100 times its size, and only the free-space bound can stop it.
TEST_P(FreeSpaceTest, AnArchiveUnpackingToMoreThanTheDiskHasFreeIsStopped) {
  // More than the whole file system holds, at a ratio below the bound.
  const auto archive = write_bounded_archive(GetParam(), 72 * MiB, MiB);

  // The message names the install folder's path, then the free space and the part kept back for
  // the system.
  expect_stopped_and_removed(
      extract_archive(archive, install_), GetParam().kind,
      "Unpacking stopped: the files need more space than the disk holding " + install_.string() +
          " has free (68.0 MB free, of which 64.0 MB stay free for the system).\nFree some space on that "
          "disk and try again.");
}

// Every bound case, including the understated zip, must meet the free-space stop.
INSTANTIATE_TEST_SUITE_P(ArchiveExtraction, FreeSpaceTest, ::testing::ValuesIn(bound_cases));

}  // namespace
}  // namespace korvash
