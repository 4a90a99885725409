/*
 * Tests disable_mod and disable_mod_file, which withdraw a mod's copies from the game folder.
 * Copies are found by the staged name under every load order form, ignoring case. They are removed
 * only if their bytes match the staged file, or, when the staging folder gives no files, the size
 * and digest in the manifest record. resources0.k7z is never removed. Copies are moved aside
 * before anything is removed, so a failing step brings every file back, and success leaves no
 * backup.
 */
#include "mods/withdraw_mod.hpp"

#include <gtest/gtest.h>

#include "mod_test_folders.hpp"
#include "mods/folder_listing.hpp"
#include "mods/mod_manifest_file.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::FailingFileOps;
using testing::ModFolderTest;
using Files = std::map<std::string, std::string>;

// The digest the manifest records for copies holding the eight bytes "deployed".
constexpr const char* kDeployedDigest = "c1fa83ed9f3b817e225d7994e58324f4e7da3e260281dfc89bc2ff16953c4304";

class WithdrawModTest : public ModFolderTest {
 protected:
  // Game-folder files that belong to other mods or to the game, whatever is withdrawn here.
  const Files others = {{"resources0.k7z", "base game"}, {"resources3-SD.k7z", "SD"},
                        {"other-3.k7z", "other"},        {"cool.cfg", "cfg"},
                        {"cool-2.txt", "text"},          {"resourceshd.txt", "txt"}};

  void place_others() {
    for (const auto& [name, content] : others) place(name, content);
  }
};

TEST_F(WithdrawModTest, CopiesUnderEveryLoadOrderNameGoAndOtherFilesStay) {
  // The staged names use mixed case, so the lowercased copies below still match them.
  stage("hd", "ResourcesHD.k7z", "staged");
  stage("hd", "Cfg.XML", "staged");
  stage("hd", "notes.txt", "staged");
  place_others();
  for (const char* copy :
       {"resources3-HD.k7z", "resourcesHD-3.k7z", "RESOURCES12-hd.K7Z", "resourceshd.k7z", "cfg.xml"}) {
    place(copy, "staged");
  }
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "hd"));
  EXPECT_EQ(game_files(), others);
}

TEST_F(WithdrawModTest, TheManifestNamesTheFilesWhenTheStagingFolderGivesNone) {
  // An empty staging folder, so the names must come from the manifest.
  fs::create_directories(mods / "cool");
  // Ids match exactly: the entry "COOL" would take another mod's file with it.
  InstalledMod other{.id = "COOL", .files = {{.filename = "other-3.k7z"}}};
  InstalledMod mod{.id = "cool",
                   .files = {{.filename = "cool.k7z", .hash = kDeployedDigest, .size = 8},
                             {.filename = "cfg.xml", .hash = kDeployedDigest, .size = 8}}};
  ASSERT_TRUE(save_manifest_file(*file_ops, mods, ModManifest{.mods = {other, mod}}));
  place_others();
  // cool-2.k7z matches the record cool.k7z under an order name, so all three go, while other-3.k7z
  // stays.
  for (const char* copy : {"cool-2.k7z", "cool.k7z", "cfg.xml"}) place(copy, "deployed");

  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
  EXPECT_EQ(game_files(), others);
}

TEST_F(WithdrawModTest, TheGamesBaseArchiveIsNeverRemoved) {
  // Even holding the staged bytes, the base archive is the game's.
  stage("base", "resources0.k7z", "base game");
  place("resources0.k7z", "base game");
  place("resources0-2.k7z", "base game");
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "base"));
  // The staged name is given in another case. The base archive still stays, while its order-2 copy
  // goes.
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "base", "Resources0.k7z"));
  EXPECT_EQ(game_files(), (Files{{"resources0.k7z", "base game"}}));
}

TEST_F(WithdrawModTest, OneFileByItsArchiveStemOrItsWholeName) {
  stage("cool", "cool.k7z", "deployed");
  stage("cool", "cfg.xml", "deployed");
  place_others();
  for (const char* copy : {"cool-1.k7z", "cool-7.k7z", "cool.k7z", "cfg.xml", "CFG.xml"})
    place(copy, "deployed");
  // "Cool.K7Z" withdraws every order of cool.k7z. The text file is matched by its exact name, so
  // CFG.xml stays. An unknown name succeeds with nothing to remove.
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "Cool.K7Z"));
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "cfg.xml"));
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "gone.xml"));
  auto expected = others;
  expected["CFG.xml"] = "deployed";
  EXPECT_EQ(game_files(), expected);
}

TEST_F(WithdrawModTest, APlayersFileOfACopysNameStays) {
  stage("cool", "cool.k7z", "staged");
  stage("cool", "cfg.xml", "staged");
  place_others();
  // Files the launcher did not put there, or that the player changed since.
  place("cool-2.k7z", "the player's archive");
  place("cool.k7z", "staged, then changed");
  place("cfg.xml", "the player's settings");
  const auto before = game_files();

  // All three calls succeed and remove nothing.
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "cool.k7z"));
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "cfg.xml"));
  EXPECT_EQ(game_files(), before);
}

TEST_F(WithdrawModTest, ARecordWithoutTheCopysSizeAndDigestWithdrawsNothing) {
  // No digest or size, a wrong size, and a non-matching digest: each record must leave the copy in
  // place.
  const std::vector<InstalledModFile> records = {
      {.filename = "cfg.xml"},
      {.filename = "cfg.xml", .hash = kDeployedDigest, .size = 9},
      {.filename = "cfg.xml", .hash = std::string(64, '0'), .size = 8},
  };
  for (const auto& record : records) {
    ASSERT_TRUE(
        save_manifest_file(*file_ops, mods, ModManifest{.mods = {{.id = "cool", .files = {record}}}}));
    place("cfg.xml", "deployed");
    ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
    EXPECT_EQ(game_files(), (Files{{"cfg.xml", "deployed"}})) << record.hash << " " << record.size;
  }
}

TEST_F(WithdrawModTest, NothingToDoWithoutAGameFolder) {
  stage("cool", "cool.k7z", "staged");
  fs::remove_all(game);
  // Without a game folder, both commands succeed and must not create it.
  EXPECT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
  EXPECT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "cool.k7z"));
  EXPECT_FALSE(fs::exists(game));
}

TEST_F(WithdrawModTest, AFileThatCannotBeMovedStopsTheWithdrawalBeforeAnythingIsRemoved) {
  stage("cool", "cool.k7z", "staged");
  for (const char* copy : {"cool-1.k7z", "cool-2.k7z", "cool-3.k7z"}) place(copy, "staged");
  // The expected message takes the second name from list_file_names, so the second rename must
  // concern the second listed copy. The first, already moved, must be back.
  const auto listed = *list_file_names(game);
  const auto before = game_files();

  FailingFileOps ops(2, FailingFileOps::Kind::rename);
  const auto scoped = use_file_ops(ops);
  auto withdrawn = disable_mod(state, *file_ops, "latest", "cool");
  ASSERT_FALSE(withdrawn);
  EXPECT_EQ(withdrawn.error(),
            "Cannot remove '" + listed[1] +
                "': the file is locked by another process.\nClose the game and try again.\n"
                "Input/output error (os error 5)");
  EXPECT_EQ(game_files(), before);
}

TEST_F(WithdrawModTest, EveryFailureOfDisableModBringsEveryFileBackByteForByte) {
  stage("cool", "cool.k7z", std::string(100000, 'x'));
  stage("cool", "cfg.xml", "settings");
  place_others();
  place("cool-1.k7z", std::string(100000, 'x'));
  place("cool.k7z", std::string(100000, 'x'));
  place("cfg.xml", "settings");

  const int failures = expect_every_failure_rolls_back(
      [&] { return disable_mod(state, *file_ops, "latest", "cool").has_value(); });
  // After the successful run, every other file keeps its bytes and the copies are gone.
  EXPECT_GE(failures, 4);
  for (const auto& [name, content] : others) EXPECT_EQ(testing::read_file(game / name), content);
  EXPECT_FALSE(fs::exists(game / "cool-1.k7z"));
}

TEST_F(WithdrawModTest, WithdrawingLeavesNoBackupBehind) {
  stage("cool", "cool.k7z", "staged");
  place("cool-1.k7z", "staged");
  // The game folder ends empty, so neither the copy nor any backup made while moving it aside
  // remains.
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
  EXPECT_TRUE(fs::is_empty(game));
}

}  // namespace
}  // namespace korvash
