/*
 * Tests uninstall_mod and uninstall_map, which withdraw a mod's copies from the game folder (a
 * map's from its maps folder) and then delete the staging folder; each test runs both through
 * kRemovals. A failed withdrawal ends the command before anything is deleted. A failed deletion is
 * reported after the copies are already gone. When the staging folder is missing, the manifest
 * entry names the files, and refused ids touch nothing. The player's same-named files, the game's
 * base archive and the manifest all survive.
 */
#include "mods/uninstall_mod.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "main/command_table.hpp"
#include "mod_test_folders.hpp"
#include "mods/deploy_mod.hpp"
#include "mods/maps.hpp"
#include "mods/mod_manifest_file.hpp"
#include "mods/withdraw_mod.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FailingFileOps;
using testing::ModFolderTest;
using testing::snapshot;

// The two commands and where each puts the copy of a staged file.
struct Removal {
  // The name by which call looks up the command's row in command_table.
  const char* command;
  // The command function itself, called directly by tests that do not go through the table.
  Result<> (*run)(const State&, FileOps&, std::string, std::string);
  const char* staged;    // a staged file's name
  const char* deployed;  // its copy, relative to the game folder
};

// The digest the manifest records for a copy holding the six bytes "staged"; with the size it lets
// an entry identify the copy.
constexpr const char* kStagedDigest = "8d906d61f92c9696387e566ecee255b733c79536074173a8eab915bad2d1fa28";

// cool.k7z's copy is placed under its order-2 name, a map's copy keeps its name below maps.
const Removal kRemovals[] = {
    {"uninstall_mod", uninstall_mod, "cool.k7z", "cool-2.k7z"},
    {"uninstall_map", uninstall_map, "Arena.dat", "maps/Arena.dat"},
};

class UninstallModTest : public ModFolderTest {
 protected:
  // Stages the file of `removal` for the mod "cool" and deploys it, beside a file of the game's own.
  void install(const Removal& removal) {
    // Both folders are cleared so each removal in the loop starts from the same files.
    fs::remove_all(game);
    fs::remove_all(mods / "cool");
    stage("cool", removal.staged, "staged");
    // readme.txt has no copy, so the withdrawal must pass over staged files that were never
    // deployed.
    stage("cool", "readme.txt", "staged, never deployed");
    place(removal.deployed, "staged");
    // The game's base archive, which must survive every removal.
    place("resources0.k7z", "base game");
  }

  // Through the command's row, as the page calls it.
  CommandOutcome call(const Removal& removal, const std::string& mod_id) {
    // The row runs with a fresh Services holding the fixture's file_ops, so a FailingFileOps in
    // use reaches the command. No app handle is given.
    const auto table = command_table();
    auto row = std::ranges::find(table, std::string_view(removal.command), &Command::name);
    const auto services = std::make_shared<Services>();
    services->file_ops = file_ops;
    const AppHandlePtr no_app;
    const json arguments = {{"profile", "latest"}, {"modId", mod_id}};
    return row->run(CommandInput{removal.command, arguments, shared_state, services, no_app});
  }
};

TEST_F(UninstallModTest, TheCopiesAreWithdrawnAndThenTheStagingFolderIsDeleted) {
  ASSERT_TRUE(save_manifest_file(*file_ops, mods, ModManifest{.mods = {{.id = "cool"}}}));
  const auto manifest = testing::read_file(mod_manifest_path(mods));
  for (const auto& removal : kRemovals) {
    install(removal);
    auto reply = call(removal, "cool");
    ASSERT_TRUE(reply) << removal.command << ": " << reply.error();
    // A successful removal replies JSON null.
    EXPECT_EQ(*reply, json(nullptr));
    EXPECT_FALSE(fs::exists(mods / "cool")) << removal.command;
    EXPECT_FALSE(fs::exists(game / removal.deployed)) << removal.command;
    EXPECT_EQ(testing::read_file(game / "resources0.k7z"), "base game");
    // The front end takes the mod out of its list itself.
    EXPECT_EQ(testing::read_file(mod_manifest_path(mods)), manifest);
  }
}

TEST_F(UninstallModTest, RemovingADisabledModOrMapDeletesNothingOfThePlayers) {
  // Deploying, withdrawing and removing as the page does, for a mod and for a map.
  struct Lifecycle {
    const char* kind;
    const char* folder;  // where the files go, relative to the game folder
    std::function<bool()> enable;
    Result<> (*disable)(const State&, FileOps&, std::string, std::string);
    Result<> (*uninstall)(const State&, FileOps&, std::string, std::string);
  };
  // Enabling the mod deploys into the game folder itself, and enabling the map deploys into maps.
  const Lifecycle lifecycles[] = {
      {"mod", "",
       [&] { return enable_mod(state, *file_ops, "latest", "ember", 1, std::nullopt).has_value(); },
       disable_mod, uninstall_mod},
      {"map", "maps", [&] { return enable_map(state, *file_ops, "latest", "ember").has_value(); },
       disable_map, uninstall_map},
  };
  for (const auto& lifecycle : lifecycles) {
    fs::remove_all(game);
    fs::remove_all(mods / "ember");
    const auto folder = game / lifecycle.folder;
    stage("ember", "ember_hud.xml", "<hud from=\"mod\"/>");
    stage("ember", "ember_colors.xml", "<colors from=\"mod\"/>");
    // The player's own files with the staged names are there first. Enabling replaces them with
    // the mod's. Disabling must bring back the player's versions exactly, as the `before` snapshot
    // checks.
    testing::write_file(folder / "ember_hud.xml", "<hud from=\"player\"/>");
    testing::write_file(folder / "ember_colors.xml", "<colors from=\"player\"/>");
    place("resources0.k7z", "base game");
    const auto before = game_files();

    ASSERT_TRUE(lifecycle.enable()) << lifecycle.kind;
    EXPECT_EQ(testing::read_file(folder / "ember_hud.xml"), "<hud from=\"mod\"/>") << lifecycle.kind;
    ASSERT_TRUE(lifecycle.disable(state, *file_ops, "latest", "ember")) << lifecycle.kind;
    EXPECT_EQ(game_files(), before) << lifecycle.kind;
    // Uninstalling afterwards must not delete the player's files, even though they share the
    // staged names.
    ASSERT_TRUE(lifecycle.uninstall(state, *file_ops, "latest", "ember")) << lifecycle.kind;
    EXPECT_EQ(game_files(), before) << lifecycle.kind;
    EXPECT_FALSE(fs::exists(mods / "ember")) << lifecycle.kind;
  }
}

TEST_F(UninstallModTest, AFailedWithdrawalIsTheReplyAndDeletesNothing) {
  for (const auto& removal : kRemovals) {
    install(removal);
    const auto before = snapshot(base.path());
    // The first rename fails, so the copy cannot be moved and nothing is deleted. The message
    // carries only the copy's file name, e.g. Arena.dat for maps/Arena.dat.
    FailingFileOps ops(1, FailingFileOps::Kind::rename);
    const auto scoped = use_file_ops(ops);
    auto reply = removal.run(state, *file_ops, "latest", "cool");
    ASSERT_FALSE(reply) << removal.command;
    EXPECT_EQ(reply.error(), "Cannot remove '" + fs::path(removal.deployed).filename().string() +
                                 "': the file is locked by another process.\nClose the game and try again.\n"
                                 "Input/output error (os error 5)");
    EXPECT_EQ(snapshot(base.path()), before) << removal.command;
  }
}

TEST_F(UninstallModTest, AFailedDeletionIsReportedAfterTheWithdrawal) {
  for (const auto& removal : kRemovals) {
    install(removal);
    const auto staged = snapshot(mods / "cool");
    // The first removal drops the withdrawal's backup; the second is the staging folder's.
    FailingFileOps ops(2, FailingFileOps::Kind::remove);
    const auto scoped = use_file_ops(ops);
    auto reply = removal.run(state, *file_ops, "latest", "cool");
    ASSERT_FALSE(reply) << removal.command;
    EXPECT_EQ(reply.error(), "Failed to delete mod files.\nInput/output error (os error 5)");
    // A count of two shows that nothing was tried after the failed deletion.
    EXPECT_EQ(ops.calls(), 2);
    // The copy is already withdrawn, yet the staging folder is left whole.
    EXPECT_FALSE(fs::exists(game / removal.deployed)) << removal.command;
    EXPECT_EQ(snapshot(mods / "cool"), staged) << removal.command;
  }
}

TEST_F(UninstallModTest, AModWhoseStagingFolderIsGoneIsWithdrawnByItsManifestEntry) {
  for (const auto& removal : kRemovals) {
    install(removal);
    fs::remove_all(mods / "cool");
    // With the staging folder gone, the entry's name, digest and six-byte size are what identify
    // the deployed copy.
    InstalledMod mod{.id = "cool", .files = {{.filename = removal.staged, .hash = kStagedDigest, .size = 6}}};
    ASSERT_TRUE(save_manifest_file(*file_ops, mods, ModManifest{.mods = {mod}}));
    EXPECT_TRUE(removal.run(state, *file_ops, "latest", "cool")) << removal.command;
    EXPECT_FALSE(fs::exists(game / removal.deployed)) << removal.command;
    EXPECT_EQ(testing::read_file(game / "resources0.k7z"), "base game");
  }
}

TEST_F(UninstallModTest, IdsThatAreNoStagingFolderTouchNothing) {
  ASSERT_TRUE(save_manifest_file(*file_ops, mods, ModManifest{}));
  place("resources0.k7z", "base game");
  const auto before = snapshot(base.path());
  for (const auto& removal : kRemovals) {
    // A parent reference, an empty id, a backslash and a drive-like id are each refused by name.
    for (const char* refused : {"..", "", "a\\b", "C:"}) {
      auto reply = removal.run(state, *file_ops, "latest", refused);
      ASSERT_FALSE(reply) << removal.command << " " << refused;
      EXPECT_TRUE(reply.error().starts_with("Invalid mod id ")) << reply.error();
    }
    // mods.json passes the name check but is a file, so the deletion fails with the system's
    // not-a-directory error. Nothing below the temporary folder may change for any id.
    EXPECT_EQ(removal.run(state, *file_ops, "latest", "mods.json").error(),
              "Failed to delete mod files.\nNot a directory (os error 20)");
    EXPECT_EQ(snapshot(base.path()), before) << removal.command;
  }
}

}  // namespace
}  // namespace korvash
