/*
 * Tests extract_mod_package. It takes a package already staged in a mod's folder under
 * mods/latest, unpacks a zip into an extracted subfolder and moves every file flat into the
 * staging folder. The reply lists each file's name, type and size. A file that is not a zip is
 * replied as a single file and left in place. The cases cover name handling, collision refusals,
 * rollback when a step fails, and the bounds on unpacking ratio, entry count and free disk space.
 */
#include "mods/mod_package_extraction.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "mod_test_folders.hpp"
#include "support/archive_builder.hpp"
#include "support/small_file_system.hpp"
#include "utils/archive/extraction_budget.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::ArchiveEntry;
using testing::FailingFileOps;
using testing::file_entry;
using testing::folder_entry;
using ::testing::HasSubstr;
using testing::ModFolderTest;
using testing::snapshot;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;
using testing::ZipMethod;
using Files = std::map<std::string, std::string>;

class ModPackageExtractionTest : public ModFolderTest {
 protected:
  // Writes a zip built from the entries into the staging folder, creating the folder first.
  void package(const std::string& name, const std::vector<ArchiveEntry>& entries) {
    fs::create_directories(staging);
    testing::write_zip(staging / name, entries);
  }
  // Extracts for profile latest and mod id cool through the fixture's file_ops, which a test can
  // swap for a failing one.
  Result<std::vector<ExtractedFile>> extract(const std::string& name = "pack.zip") {
    return extract_mod_package(state, *file_ops, "latest", "cool", name);
  }

  const fs::path staging = mods / "cool";
};

TEST_F(ModPackageExtractionTest, APackageIsUnpackedFlatIntoTheStagingFolderWithEveryMethod) {
  package("Pack.ZIP", {folder_entry("Mod/"), file_entry("Mod/a.k7z", "stored archive", ZipMethod::stored),
                       file_entry("Mod/cfg/settings.xml", "<deflate/>", ZipMethod::deflate),
                       file_entry("Mod/docs/readme.txt", std::string(10000, 'b'), ZipMethod::bzip2),
                       file_entry("Mod/deep/er/extra.K7Z", std::string(7000, 'z'), ZipMethod::zstd),
                       folder_entry("Mod/empty/")});
  stage("cool", "kept.txt", "staged before");

  // The mixed-case Pack.ZIP is still unpacked. Types come from the extension regardless of case:
  // extra.K7Z is k7z, .xml is xml, and anything else is other. Folder entries give nothing, a file
  // staged earlier stays, and the package itself is gone afterwards.
  auto reply = extract("Pack.ZIP");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_THAT(*reply, UnorderedElementsAreArray(std::vector<ExtractedFile>{{"a.k7z", "k7z", 14},
                                                                           {"settings.xml", "xml", 10},
                                                                           {"readme.txt", "other", 10000},
                                                                           {"extra.K7Z", "k7z", 7000}}));
  EXPECT_EQ(snapshot(staging), (Files{{"a.k7z", "stored archive"},
                                      {"settings.xml", "<deflate/>"},
                                      {"readme.txt", std::string(10000, 'b')},
                                      {"extra.K7Z", std::string(7000, 'z')},
                                      {"kept.txt", "staged before"}}));
}

TEST_F(ModPackageExtractionTest, FilesThatAreNotZipPackagesStayAsOneFile) {
  // Names not ending in .zip, including notes.zip.txt, are replied as one file sized by its bytes
  // (archive is 7), and the staging folder stays exactly as it was.
  stage("cool", "cool.K7Z", "archive");
  stage("cool", "readme", "text");
  stage("cool", "notes.zip.txt", "text");
  const auto before = snapshot(staging);
  EXPECT_EQ(extract("cool.K7Z"), (std::vector<ExtractedFile>{{"cool.K7Z", "k7z", 7}}));
  EXPECT_EQ(extract("readme"), (std::vector<ExtractedFile>{{"readme", "other", 4}}));
  EXPECT_EQ(extract("notes.zip.txt"), (std::vector<ExtractedFile>{{"notes.zip.txt", "other", 4}}));
  EXPECT_EQ(snapshot(staging), before);
}

TEST_F(ModPackageExtractionTest, HostileNamesLandInsideTheStagingFolderAndLinksAreNeverMade) {
  package("pack.zip",
          {file_entry("../evil.txt", "up"), file_entry("/absolute.txt", "root"),
           file_entry("..\\..\\backslash.txt", "back"), file_entry("C:\\Windows\\drive.dll", "drive"),
           testing::symlink_entry("link", "/etc/passwd"), file_entry("a/../../../climb.xml", "climb")});
  // Snapshots everything under base except the staging folder, to prove nothing outside it was
  // written or changed.
  const auto outside = [&] {
    auto everything = snapshot(base.path());
    std::erase_if(everything, [&](const auto& entry) {
      return entry.first.starts_with("Korvash/Launcher/mods/latest/cool/");
    });
    return everything;
  };
  const auto before = outside();

  auto reply = extract();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(snapshot(staging), (Files{{"evil.txt", "up"},
                                      {"absolute.txt", "root"},
                                      {"backslash.txt", "back"},
                                      {"drive.dll", "drive"},
                                      {"climb.xml", "climb"}}));
  EXPECT_EQ(outside(), before);
}

TEST_F(ModPackageExtractionTest, FilesThatWouldMeetUnderOneNameAreRefused) {
  struct Case {
    std::vector<ArchiveEntry> entries;
    std::string message;
  };
  // Flattening can bring two entries onto one name, and the comparison ignores case, so Cool.k7z
  // and cool.K7Z collide under the later one's name. The message drops a shared top folder such as
  // Mod/. Entries named like the package or the extracted folder are refused too.
  const std::vector<Case> cases = {
      {{file_entry("one/x.xml", "1"), file_entry("two/x.xml", "2")},
       "Failed to extract archive: the files one/x.xml and two/x.xml in it would both be copied as x.xml."},
      {{file_entry("Mod/a/Cool.k7z", "1"), file_entry("Mod/b/cool.K7Z", "2")},
       "Failed to extract archive: the files a/Cool.k7z and b/cool.K7Z in it would both be copied as "
       "cool.K7Z."},
      {{file_entry("x.xml", "1"), file_entry("x.xml", "2")},
       "Failed to extract archive: the files x.xml and x.xml in it would both be copied as x.xml."},
      {{file_entry("docs/PACK.zip", "inner"), file_entry("a.k7z", "a")},
       "Failed to extract archive: the file docs/PACK.zip in it has the name of the archive itself."},
      {{file_entry("sub/extracted", "x"), file_entry("a.k7z", "a")},
       "Failed to extract archive: the file sub/extracted in it has the name of the extraction folder "
       "\"extracted\"."},
  };
  // A staged file with a colliding name is not itself a refusal; only collisions inside the
  // package are.
  stage("cool", "x.xml", "staged before");
  for (const auto& [entries, message] : cases) {
    package("pack.zip", entries);
    const auto before = snapshot(staging);
    // Refusals come before any file moves, so the staging folder, package included, is unchanged.
    EXPECT_EQ(extract(), fail(message));
    EXPECT_EQ(snapshot(staging), before) << message;
  }
}

TEST_F(ModPackageExtractionTest, WhatAnEarlierCallLeftInTheExtractionFolderIsNotTakenAlong) {
  // A leftover extracted folder from an earlier run is cleared first: old.k7z appears neither in
  // the reply nor in the staging folder, and no extracted folder remains.
  stage("cool", "extracted/Mod/old.k7z", "left over");
  package("pack.zip", {file_entry("Mod/new.k7z", "new"), file_entry("Mod/new.xml", "new")});
  auto reply = extract();
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->size(), 2u);
  EXPECT_EQ(snapshot(staging), (Files{{"new.k7z", "new"}, {"new.xml", "new"}}));
}

TEST_F(ModPackageExtractionTest, ABrokenPackageFailsAndLeavesNoExtractionFolder) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string message;
  };
  // The cases are a bad checksum in an entry after a good one, a text that is not a zip, and an
  // entry needing a folder where a file was just written.
  const std::vector<Case> cases = {
      {"wrong checksum",
       [&] {
         auto damaged = file_entry("b.k7z", "damaged", ZipMethod::deflate);
         damaged.wrong_crc = true;
         package("pack.zip", {file_entry("a.k7z", "fine"), damaged});
       },
       "Failed to extract archive: Failed to read `b.k7z` from the archive.\n"},
      {"not a zip", [&] { stage("cool", "pack.zip", "plain text, not a zip"); },
       "Failed to extract archive: "},
      {"a file where a folder must go",
       [&] {
         package("pack.zip", {file_entry("a", "file"), file_entry("a/b.k7z", "below")});
       },
       "Failed to extract archive: "},
  };
  for (const auto& [name, make, message] : cases) {
    fs::remove_all(staging);
    make();
    // a.k7z is staged after the package is made, so an extraction that wrote its own a.k7z before
    // failing would show as a changed snapshot.
    stage("cool", "a.k7z", "staged before");
    const auto before = snapshot(staging);
    const auto reply = extract();
    ASSERT_FALSE(reply) << name;
    EXPECT_THAT(reply.error(), StartsWith(message)) << name;
    EXPECT_EQ(snapshot(staging), before) << name;
  }
}

TEST_F(ModPackageExtractionTest, AFailedCopyPutsTheStagingFolderBack) {
  package("pack.zip", {file_entry("Mod/a.k7z", "new a"), file_entry("Mod/b.xml", "new b"),
                       file_entry("Mod/c.txt", "new c")});
  stage("cool", "b.xml", "old b");
  // Dropping the replaced file, the extraction folder and the package may fail without failing it.
  const int failed_runs = expect_every_failure_rolls_back([&] { return extract().has_value(); }, 3);
  EXPECT_GE(failed_runs, 5);
  // The run that succeeded may have failed to drop the replaced file, which then stays hidden.
  auto staged = snapshot(staging);
  // The hidden backup names are skipped, so only the moved files are compared.
  std::erase_if(staged, [](const auto& entry) { return entry.first.starts_with(".korvash-backup-"); });
  EXPECT_EQ(staged, (Files{{"a.k7z", "new a"}, {"b.xml", "new b"}, {"c.txt", "new c"}}));
}

TEST_F(ModPackageExtractionTest, TheCopyFailureNamesTheFile) {
  package("pack.zip", {file_entry("Mod/sub/a.k7z", "a"), file_entry("Mod/b.k7z", "b")});
  // The files are renamed out of the extraction folder into place.
  FailingFileOps ops(1, FailingFileOps::Kind::rename);
  const auto scoped = use_file_ops(ops);
  const auto reply = extract();
  ASSERT_FALSE(reply);
  EXPECT_THAT(reply.error(),
              ::testing::MatchesRegex("Failed to copy (sub/a|b)\\.k7z to mod dir: .*\\(os error 5\\)"));
}

TEST_F(ModPackageExtractionTest, AMissingPackageAndARefusedNameTouchNothing) {
  fs::create_directories(staging);
  // A missing package is reported with its full path.
  EXPECT_EQ(extract("gone.zip"), fail("Archive not found: " + (staging / "gone.zip").string()));
  const auto before = snapshot(base.path());
  // A name with a separator, a parent step or no characters at all is refused before anything
  // under base changes.
  for (const char* name : {"../pack.zip", "sub/pack.zip", ""}) {
    const auto reply = extract(name);
    ASSERT_FALSE(reply) << name;
    EXPECT_THAT(reply.error(), StartsWith("Invalid file name ")) << name;
  }
  // A mod id of .. is refused as well.
  EXPECT_THAT(extract_mod_package(state, *file_ops, "latest", "..", "pack.zip").error(), HasSubstr("mod id"));
  EXPECT_EQ(snapshot(base.path()), before);
}

// Past a bound the unpacking stops before it fills the disk, and the staging folder stays as it was.
class ModPackageBoundsTest : public ModPackageExtractionTest {
 protected:
  static constexpr std::size_t MiB = 1 << 20;

  // A package ending in `big` zeros, which compress to nearly nothing, after `packed` bytes that do not
  // compress; its headers may understate the zeros' size.
  void bounded_package(std::size_t big, std::size_t packed, std::optional<std::uint32_t> declared = {}) {
    // declared_size, when set, replaces the size written in the headers, so the bounds must hold
    // on the bytes actually produced rather than on what the headers claim.
    auto zeros = file_entry("Mod/zeros.k7z", std::string(big, '\0'));
    zeros.declared_size = declared;
    package("pack.zip", {file_entry("Mod/packed.k7z", testing::noise(packed), ZipMethod::stored), zeros});
  }

  void expect_refused(const std::string& text) {
    // Checks that the reply starts with the bound's message and that the staging folder, package
    // included, is untouched.
    const auto before = snapshot(staging);
    const auto reply = extract();
    ASSERT_FALSE(reply);
    EXPECT_THAT(reply.error(), StartsWith("Failed to extract archive: Unpacking stopped: " + text));
    EXPECT_EQ(snapshot(staging), before);
  }
};

TEST_F(ModPackageBoundsTest, APackageUnpackingFarPastItsSizeIsRefused) {
  for (const std::optional<std::uint32_t> declared : {std::optional<std::uint32_t>{}, {4096u}}) {
    // The zeros exceed ratio_free_bytes by 4 MiB while the package stays small. Its unpacked size
    // therefore passes 100 times the package size, both with truthful headers and when they claim
    // 4096 bytes.
    bounded_package(ratio_free_bytes + 4 * MiB, 4096, declared);
    expect_refused("the archive unpacks to more than 100 times its size of ");
  }
}

TEST_F(ModPackageBoundsTest, APackageOfMoreEntriesThanAnyModHasIsRefusedBeforeAnythingIsWritten) {
  std::vector<ArchiveEntry> entries;
  // Looping up to max_archive_entries inclusive makes one entry more than the limit; folder
  // entries keep the package small.
  for (std::uint64_t i = 0; i <= max_archive_entries; ++i)
    entries.push_back(folder_entry(std::to_string(i) + "/"));
  package("pack.zip", entries);

  expect_refused("the archive holds more than 200000 entries, far more than any game or mod has.");
}

// The mods folder is a file system of its own with 4 MiB to spare beyond the margin.
TEST_F(ModPackageBoundsTest, APackageUnpackingToMoreThanTheDiskHasFreeIsRefused) {
  // A small file system is mounted over the mods folder with 4 MiB spare beyond free_space_margin.
  // The test is skipped when mounting fails.
  const testing::SmallFileSystem disk(mods, free_space_margin + 4 * MiB);
  if (!disk.mounted()) GTEST_SKIP() << "Mounting a file system for the test failed: " << disk.failure();

  // The package itself takes room there too.
  bounded_package(MiB, MiB);
  // A package of 1 MiB of noise and 1 MiB of zeros fits in the spare room, so the space check
  // allows what fits.
  auto reply = extract();
  ASSERT_TRUE(reply) << reply.error();

  // More than the whole file system holds, at a ratio below the bound, whatever the headers say.
  for (const std::optional<std::uint32_t> declared : {std::optional<std::uint32_t>{}, {4096u}}) {
    fs::remove_all(staging);
    // 72 MiB of zeros is more than the file system holds, yet 72 times a package of about 1 MiB
    // stays under the 100 ratio, so only the space check can refuse it.
    bounded_package(72 * MiB, MiB, declared);
    expect_refused("the files need more space than the disk holding " + (staging / "extracted").string() +
                   " has free (");
  }
}

}  // namespace
}  // namespace korvash
