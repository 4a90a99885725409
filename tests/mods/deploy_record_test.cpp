/*
 * Tests the deploy record, a JSON file beside the mods manifest that lists each copy the launcher
 * wrote, with its folder, deployed name, mod, staged file, size, modification time and hash.
 * Disable, uninstall, renumbering and the single-file commands touch only copies the record lists
 * whose size and time still match. A player's file is left alone even when its bytes equal the
 * mod's. Mods and maps go through the same cases by way of kKinds. With no usable record, the
 * copies are recognised once by their bytes, and after that the record alone decides.
 */
#include "mods/deploy_record.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "mod_test_folders.hpp"
#include "mods/deploy_mod.hpp"
#include "mods/maps.hpp"
#include "mods/mod_folder_commands.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/reorder_mod.hpp"
#include "mods/uninstall_mod.hpp"
#include "mods/withdraw_mod.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ModFolderTest;
using testing::read_file;
using testing::write_file;
using Files = std::map<std::string, std::string>;

using Command = Result<> (*)(const State&, FileOps&, std::string, std::string);

// A mod and a map go through the same steps into different folders.
struct Kind {
  const char* name;
  const char* folder;  // where its files go, relative to the game folder
  // Wraps each enable command to one signature so that a mod and a map run the same cases. A mod's
  // list of replaced files is dropped.
  std::function<Result<>(const State&, FileOps&, const std::string& id)> enable;
  Command disable;
  Command uninstall;
};

// Mods deploy at load order 2 into the game folder itself, and maps into its "maps" folder.
const Kind kKinds[] = {
    {"mod", "",
     [](const State& state, FileOps& ops, const std::string& id) -> Result<> {
       auto enabled = enable_mod(state, ops, "latest", id, 2, std::nullopt);
       if (!enabled) return fail(enabled.error());
       return {};
     },
     disable_mod, uninstall_mod},
    {"map", "maps",
     [](const State& state, FileOps& ops, const std::string& id) {
       return enable_map(state, ops, "latest", id);
     },
     disable_map, uninstall_map},
};

class DeployRecordTest : public ModFolderTest {
 protected:
  // Moves the modification time one second ahead, so that an edit keeping the same size still
  // shows as a change.
  void later(const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + 1s); }
};

TEST_F(DeployRecordTest, APlayersFileWithTheModsBytesSurvivesDisableAndRemove) {
  for (const auto& kind : kKinds) {
    // Each kind runs once over an empty stored record and once with no record file, covering both
    // the record path and the fallback.
    for (const char* stored : {"{\"version\": 1, \"files\": []}", static_cast<const char*>(nullptr)}) {
      SCOPED_TRACE(std::string(kind.name) + (stored ? " after a record" : " before any record"));
      fs::remove_all(game);
      // Removing the record between rounds keeps one round's record from deciding the next.
      fs::remove(deploy_record_path(mods));
      if (stored) write_file(deploy_record_path(mods), stored);
      const auto folder = game / kind.folder;
      stage("ember", "ember_hud.xml", "<hud/>");
      stage("ember", "ember_colors.xml", "<colors/>");
      place("resources0.k7z", "base game");
      // The player's own file happens to hold what the mod's holds.
      write_file(folder / "ember_hud.xml", "<hud/>");
      const auto before = game_files();

      ASSERT_TRUE(kind.enable(state, *file_ops, "ember"));
      ASSERT_TRUE(kind.disable(state, *file_ops, "latest", "ember"));
      // The player's ember_hud.xml was there before the enable, so it was kept as an original and
      // comes back.
      EXPECT_EQ(game_files(), before);

      // Copied in by hand from the staging folder while the mod is off.
      fs::copy_file(mods / "ember" / "ember_colors.xml", folder / "ember_colors.xml");
      const auto copied = game_files();
      // Disabling an already disabled mod succeeds and leaves the hand-copied file, although its
      // bytes match the staged one.
      ASSERT_TRUE(kind.disable(state, *file_ops, "latest", "ember"));
      ASSERT_TRUE(kind.uninstall(state, *file_ops, "latest", "ember"));
      EXPECT_EQ(game_files(), copied);
      EXPECT_EQ(read_file(folder / "ember_hud.xml"), "<hud/>");
    }
  }
}

TEST_F(DeployRecordTest, AnArchiveCopiedUnderAnotherLoadOrderNameIsThePlayers) {
  stage("cool", "cool.k7z", "the mod's archive");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 2, std::nullopt));
  // Copies under another order's name or under the staged name are not in the record, so uninstall
  // leaves both.
  fs::copy_file(game / "cool-2.k7z", game / "cool-5.k7z");
  fs::copy_file(game / "cool-2.k7z", game / "cool.k7z");
  ASSERT_TRUE(uninstall_mod(state, *file_ops, "latest", "cool"));
  EXPECT_EQ(game_files(), (Files{{"cool-5.k7z", "the mod's archive"}, {"cool.k7z", "the mod's archive"}}));
}

TEST_F(DeployRecordTest, APlayersLaterEditOfACopySurvivesTheWithdrawal) {
  struct Edit {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Edit edits[] = {
      {"a longer text", [](const fs::path& file) { write_file(file, "<hud scale=\"2\"/>"); }},
      {"the same size, later",
       [&](const fs::path& file) {
         write_file(file, "<HUD/>");
         later(file);
       }},
      {"the mod's own bytes written again, later",
       [&](const fs::path& file) {
         write_file(file, "<hud/>");
         later(file);
       }},
  };
  for (const auto& kind : kKinds) {
    for (const auto& edit : edits) {
      SCOPED_TRACE(std::string(kind.name) + ", " + edit.what);
      fs::remove_all(game);
      fs::remove_all(mods / "ember");
      const auto folder = game / kind.folder;
      stage("ember", "ember_hud.xml", "<hud/>");
      stage("ember", "ember_colors.xml", "<colors/>");
      place("resources0.k7z", "base game");
      ASSERT_TRUE(kind.enable(state, *file_ops, "ember"));
      edit.make(folder / "ember_hud.xml");
      const auto edited = read_file(folder / "ember_hud.xml");

      ASSERT_TRUE(kind.uninstall(state, *file_ops, "latest", "ember"));
      // Only the edited file remains from the mod, since the untouched ember_colors.xml was still
      // a recorded copy and was removed.
      Files expected = {{"resources0.k7z", "base game"},
                        {(fs::path(kind.folder) / "ember_hud.xml").relative_path().string(), edited}};
      // For maps, the listing also holds the "maps/" folder entry.
      if (*kind.folder) expected[std::string(kind.folder) + "/"] = "";
      EXPECT_EQ(game_files(), expected);
    }
  }
}

TEST_F(DeployRecordTest, OneFileAndRenamesTakeOnlyTheLaunchersCopies) {
  stage("cool", "cool.k7z", "archive");
  stage("cool", "cfg.xml", "settings");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 2, std::nullopt));
  // After the overwrite of cfg.xml and the time shift on the archive, neither counts as the
  // launcher's copy any more. So the two single-file disables, the reorder and the name restore
  // must leave both.
  write_file(game / "cfg.xml", "the player's settings");
  later(game / "cool-2.k7z");
  const auto before = game_files();
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "cfg.xml"));
  ASSERT_TRUE(disable_mod_file(state, *file_ops, "latest", "cool", "cool.k7z"));
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "cool", 2, 3));
  ASSERT_TRUE(restore_mod_filenames(state, *file_ops, "latest", "cool", 2));
  EXPECT_EQ(game_files(), before);
}

TEST_F(DeployRecordTest, RenumberingAfterARemovalMovesOnlyRecordedCopies) {
  stage("first", "first.k7z", "first");
  stage("second", "resourcesHD.k7z", "second");
  stage("third", "third.k7z", "third");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "first", 1, std::nullopt));
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "second", 2, std::nullopt));
  // The third mod is off, yet the player keeps its archive under the name it would have.
  place("third-3.k7z", "third");
  // An unrecorded duplicate that the player made, which uninstalling "first" must keep.
  fs::copy_file(game / "first-1.k7z", game / "first-2.k7z");
  EXPECT_EQ(game_files(), (Files{{"first-1.k7z", "first"},
                                 {"first-2.k7z", "first"},
                                 {"resources2-HD.k7z", "second"},
                                 {"third-3.k7z", "third"}}));

  ASSERT_TRUE(uninstall_mod(state, *file_ops, "latest", "first"));
  // Renumbering from 2 to 1 renames the recorded "resources2-HD.k7z". The third mod's unrecorded
  // archive keeps its name through its own reorder.
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "second", 2, 1));
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "third", 3, 2));
  EXPECT_EQ(game_files(),
            (Files{{"first-2.k7z", "first"}, {"resources1-HD.k7z", "second"}, {"third-3.k7z", "third"}}));

  // The record followed the rename.
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "second"));
  EXPECT_EQ(game_files(), (Files{{"first-2.k7z", "first"}, {"third-3.k7z", "third"}}));
}

TEST_F(DeployRecordTest, TheRecordDecidesNotTheStagedBytes) {
  // A new version swapped into the staging folder after the old one was deployed.
  stage("cool", "cool.k7z", "version 1");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::nullopt));
  // The staged bytes change after the deploy, but the reorder and the disable still act on the
  // recorded "version 1" copy.
  stage("cool", "cool.k7z", "version 2");
  ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "cool", 1, 4));
  EXPECT_EQ(game_files(), (Files{{"cool-4.k7z", "version 1"}}));
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
  EXPECT_EQ(game_files(), Files{});
}

TEST_F(DeployRecordTest, WithoutARecordTheCopiesAnEarlierLauncherLeftAreFoundByTheirBytesOnce) {
  // No record, truncated JSON, an unknown version and an entry missing its fields are each handled
  // like no record.
  const char* records[] = {nullptr, "{\"version\": 1, \"files\": [", "{\"version\": 2, \"files\": []}",
                           "{\"version\": 1, \"files\": [{\"folder\": \"elsewhere\"}]}"};
  for (const char* stored : records) {
    SCOPED_TRACE(stored ? stored : "no record");
    fs::remove_all(game);
    fs::remove(deploy_record_path(mods));
    if (stored) write_file(deploy_record_path(mods), stored);
    stage("cool", "cool.k7z", "archive");
    stage("cool", "cfg.xml", "settings");
    // "cool-3.k7z" and "cfg.xml" hold the staged bytes under names the mod gets at order 3, so
    // they count as its copies. "cool-1.k7z" has other bytes, and "other.xml" has equal bytes
    // under a name the mod would not give.
    place("cool-3.k7z", "archive");
    place("cfg.xml", "settings");
    place("cool-1.k7z", "the player's archive");
    place("other.xml", "settings");
    place("resources0.k7z", "base game");

    ASSERT_TRUE(reorder_mod(state, *file_ops, "latest", "cool", 3, 4));
    EXPECT_EQ(read_file(game / "cool-4.k7z"), "archive");
    ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
    EXPECT_EQ(game_files(), (Files{{"cool-1.k7z", "the player's archive"},
                                   {"other.xml", "settings"},
                                   {"resources0.k7z", "base game"}}));

    // Once stored, the record alone decides: the mod's bytes put there by hand are the player's.
    ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 1, std::vector<std::string>{"cfg.xml"}));
    place("cool-2.k7z", "archive");
    ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "cool"));
    EXPECT_EQ(read_file(game / "cool-2.k7z"), "archive");
    EXPECT_FALSE(fs::exists(game / "cfg.xml"));
  }
}

TEST_F(DeployRecordTest, DeletingTheModsFilesLeavesItsCopiesToThePlayer) {
  stage("imported", "resourcesMine.k7z", "mine");
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "imported", 1, std::nullopt));
  // Restoring names at order 1 turns "resources1-Mine.k7z" back into "resourcesMine.k7z" before
  // the staging files are deleted.
  ASSERT_TRUE(restore_mod_filenames(state, *file_ops, "latest", "imported", 1));
  ASSERT_TRUE(delete_mod_files(state, *file_ops, "latest", "imported"));
  // A later mod of the same id does not take the file.
  stage("imported", "resourcesMine.k7z", "mine");
  ASSERT_TRUE(disable_mod(state, *file_ops, "latest", "imported"));
  EXPECT_EQ(game_files(), (Files{{"resourcesMine.k7z", "mine"}}));
}

TEST_F(DeployRecordTest, TheRecordListsWhatWasWrittenBesideModsJson) {
  // The digest goes into the manifest and is expected back in the record as given. This test does
  // not check it against the staged bytes.
  constexpr const char* kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  stage("cool", "Cool.k7z", "test");
  ASSERT_TRUE(save_manifest_file(
      *file_ops, mods,
      ModManifest{
          .mods = {{.id = "cool", .files = {{.filename = "Cool.k7z", .hash = kDigest, .size = 4}}}}}));
  ASSERT_TRUE(enable_mod(state, *file_ops, "latest", "cool", 7, std::nullopt));

  EXPECT_EQ(deploy_record_path(mods), mods / ".deployed-files.json");
  const auto stored = nlohmann::json::parse(read_file(deploy_record_path(mods)));
  // "modified" is the copy's write time converted from file_clock to the system clock, stored as
  // nanoseconds since the epoch.
  const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(game / "Cool-7.k7z"));
  // "folder" names the target folder, "name" the deployed name and "file" the staged name. "size"
  // and "hash" match the manifest entry.
  const nlohmann::json expected = {
      {"version", 1},
      {"files",
       {{{"folder", "game"},
         {"name", "Cool-7.k7z"},
         {"modId", "cool"},
         {"file", "Cool.k7z"},
         {"size", 4},
         {"modified",
          std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count()},
         {"hash", kDigest}}}}};
  EXPECT_EQ(stored, expected);
}

}  // namespace
}  // namespace korvash
