/*
 * Tests import_mod_files, which moves named files out of the game folder into a new staging folder
 * for "custom-1" and describes each by digest, type, enabled flag and size. Every name is checked
 * and found before anything moves. A failure at any step puts both the game folder and the staging
 * folder back.
 */
#include "mods/import_mod_files.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mod_test_folders.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOps;
using ::testing::IsEmpty;
using testing::ModFolderTest;
using testing::snapshot;
using ::testing::StartsWith;
using Files = std::map<std::string, std::string>;

constexpr const char* kImportedSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

class ImportModFilesTest : public ModFolderTest {
 protected:
  Result<std::vector<InstalledModFile>> import(std::vector<std::string> filenames) {
    return import_mod_files(state, *file_ops, "latest", "custom-1", std::move(filenames));
  }

  const fs::path staging = mods / "custom-1";
};

TEST_F(ImportModFilesTest, TheFilesMoveIntoTheStagingFolderAndAreDescribed) {
  place("cool.K7Z", "abc");
  place("noext", "abcd");
  place("settings.xml", "stays");

  auto reply = import({"cool.K7Z", "noext"});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply,
            (std::vector<InstalledModFile>{
                {.filename = "cool.K7Z", .hash = kImportedSha256, .type = "k7z", .enabled = true, .size = 3},
                {.filename = "noext",
                 .hash = "88d4266fd4e6338d13b845fcf289579d209c897823b9217da3e161936f031589",
                 .type = "",
                 .enabled = true,
                 .size = 4}}));
  EXPECT_EQ(snapshot(staging), (Files{{"cool.K7Z", "abc"}, {"noext", "abcd"}}));
  // Files that were not named stay in the game folder.
  EXPECT_EQ(game_files(), (Files{{"settings.xml", "stays"}}));
}

TEST_F(ImportModFilesTest, EveryNameIsCheckedBeforeAnythingMoves) {
  place("a.k7z", "a");
  const auto before = snapshot(base.path());
  EXPECT_EQ(import({"a.k7z", "missing.k7z"}), fail("File not found in game folder: missing.k7z"));
  // The second time a name comes, its file would already be gone.
  EXPECT_EQ(import({"a.k7z", "a.k7z"}), fail("File not found in game folder: a.k7z"));
  // Names with path parts, and the empty name, are refused before any file is looked for.
  for (const char* refused : {"../a.k7z", "sub/a.k7z", ""}) {
    const auto reply = import({"a.k7z", refused});
    ASSERT_FALSE(reply) << refused;
    EXPECT_THAT(reply.error(), StartsWith("Invalid file name ")) << refused;
  }
  // A snapshot of the whole base folder shows that nothing moved and no staging folder was left.
  EXPECT_EQ(snapshot(base.path()), before);
}

TEST_F(ImportModFilesTest, NoNamesMakeAnEmptyStagingFolder) {
  EXPECT_THAT(import({}).value(), IsEmpty());
  EXPECT_TRUE(fs::is_directory(staging));
}

// Whichever step fails, the game folder keeps its files and the staging folder is as it was: made
// afresh and gone again, or holding an earlier copy that comes back.
TEST_F(ImportModFilesTest, AFailureAtAnyStepPutsBothFoldersBack) {
  for (const bool earlier_staging : {false, true}) {
    fs::remove_all(staging);
    fs::remove_all(game);
    place("a.k7z", "a");
    place("b.xml", "b");
    place("c.txt", "c");
    // The second round starts with an earlier staging folder whose b.xml must come back after each
    // failure.
    if (earlier_staging) fs::create_directories(staging);
    if (earlier_staging) stage("custom-1", "b.xml", "earlier b");

    // Dropping the originals and the replaced copy may fail without failing it.
    const int failed_runs = expect_every_failure_rolls_back(
        [&] {
          return import({"a.k7z", "b.xml", "c.txt"}).has_value();
        },
        2);
    EXPECT_GE(failed_runs, 6);
    auto staged = snapshot(staging);
    // Backup entries are left out of the comparison. After the last, successful run the folder
    // holds the three imported files, with the earlier b.xml replaced.
    std::erase_if(staged, [](const auto& entry) { return entry.first.starts_with(".korvash-backup-"); });
    EXPECT_EQ(staged, (Files{{"a.k7z", "a"}, {"b.xml", "b"}, {"c.txt", "c"}}));
  }
}

TEST_F(ImportModFilesTest, TheFailuresNameTheFile) {
  place("a.k7z", "a");
  place("b.k7z", "b");
  {
    // The second copy fails, and the error names that file.
    FailingFileOps ops(2, FailingFileOps::Kind::copy);
    const auto scoped = use_file_ops(ops);
    EXPECT_THAT(import({"a.k7z", "b.k7z"}).error(),
                StartsWith("Failed to copy b.k7z to staging.\nInput/output error (os error 5)"));
  }
  {
    // Taking a file out of the game folder is a rename, and its failure is reported as a locked
    // file.
    FailingFileOps ops(2, FailingFileOps::Kind::rename);
    const auto scoped = use_file_ops(ops);
    EXPECT_EQ(
        import({"a.k7z", "b.k7z"}),
        fail("Cannot remove 'b.k7z' from game folder: the file is locked by another process.\nClose the game "
             "and try again.\nInput/output error (os error 5)"));
  }
  // After both failures the game folder keeps both files and no staging folder remains.
  EXPECT_EQ(game_files(), (Files{{"a.k7z", "a"}, {"b.k7z", "b"}}));
  EXPECT_FALSE(fs::exists(staging));
}

}  // namespace
}  // namespace korvash
