/*
 * Tests how the k7 profile uninstalls a game: each test lays out a game under a temporary install
 * folder, publishes a file list on a loopback HTTP server, runs the uninstall with a manifest URL
 * and compares what is left on disk. The fixture's constructor writes every listed file plus the
 * launcher's autoexec.cfg before each test body runs, and `publish` returns the URL that
 * `uninstall` is then given. The remote manifest is used when it can be fetched and parsed, and
 * the copy installed next to the game only when it cannot. With neither usable, the call fails and
 * the files stay as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "support/log_capture.hpp"
#include "support/loopback_http_server.hpp"
#include "support/published_edition.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PublishedFile;

// The launcher's own autoexec.cfg text; the tests show the file is removed when it holds exactly
// this text and kept once the player has appended a line.
constexpr const char* kLauncherAutoexec = "set upd_checkForUpdates false\n";

// Every entry below `folder`, as relative paths with slashes; folders end in one.
std::vector<std::string> tree_of(const fs::path& folder) {
  std::vector<std::string> entries;
  std::error_code ignored;
  // The error_code overload turns a missing or unreadable folder into an empty list instead of an
  // exception. Directory symlinks are listed but, with the default options, not descended into.
  for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
    auto relative = fs::relative(entry.path(), folder).generic_string();
    entries.push_back(entry.is_directory() ? relative + "/" : relative);
  }
  // Iteration order is unspecified, so sorting makes the list comparable with a literal
  // expectation.
  std::sort(entries.begin(), entries.end());
  return entries;
}

class UninstallTest : public ::testing::Test {
 protected:
  // An installed edition: the game one folder down the install folder, with the launcher's autoexec.cfg.
  UninstallTest() { install_game(); }

  // Also rerun between rounds of FallsBackToTheInstalledCopy, because each successful round
  // deletes the whole install folder.
  void install_game() {
    for (const auto& file : game_files) {
      std::string on_disk = file.path;
      // Listed paths may use backslashes, as `game\\data\\a.pak` does; on disk they become slashes
      // so the file lands in nested folders on every platform.
      std::replace(on_disk.begin(), on_disk.end(), '\\', '/');
      testing::write_file(game / on_disk, file.content);
    }
    testing::write_file(game / "game" / "autoexec.cfg", kLauncherAutoexec);
  }

  // The profile is given the install folder while the files sit one level lower in `game`; the
  // tests expect both levels to be cleared.
  Result<> uninstall(const std::string& manifest_url) {
    return KorvashProfile(install, folder / "Temp").uninstall(manifest_url);
  }
  std::string publish(const std::vector<PublishedFile>& files) {
    return testing::publish_edition(server, "/lr1/x86_64", files);
  }
  // Uses port 1, where none of these tests' servers listens, so the fetch fails before any HTTP
  // answer arrives.
  std::string unreachable() const { return "http://127.0.0.1:1/lr1/x86_64/manifest.json"; }

  testing::LoopbackHttpServer server;
  testing::TempFolder folder;
  fs::path install = folder / "Korvash CE";
  fs::path game = install / "Korvash - A Withered Vow";
  // One path uses backslashes, so separators in listed paths must be handled both when installing
  // and when removing.
  std::vector<PublishedFile> game_files = {
      {"korvash.exe", "exe"}, {"game\\data\\a.pak", "pak"}, {"game/maps/b.map", "map"}};
};

TEST_F(UninstallTest, RemovesTheListedFilesAndEveryFolderLeftEmpty) {
  testing::write_file(game / "manifest.json", testing::manifest_text(game_files));

  // Removing the listed files, the unchanged autoexec.cfg and the installed manifest.json empties
  // every folder, so the empty folders are removed up to and including the install folder itself.
  EXPECT_EQ(uninstall(publish(game_files)), Result<>());
  EXPECT_FALSE(fs::exists(install));
}

TEST_F(UninstallTest, KeepsWhatNoManifestLists) {
  testing::write_file(game / "screenshots" / "shot.png", "png");
  testing::write_file(game / "game" / "mod_copy.pak", "mod");
  testing::write_file(game / "game" / "cfg" / "own.cfg", "player's");
  testing::write_file(folder / "outside.txt", "player's");
  auto listed = game_files;
  // `game/cfg` exists on disk as a folder holding the player's file; being listed does not get it
  // deleted.
  listed.push_back({"game/cfg", "a folder on disk stays"});
  // Climbs two levels out of the game folder to the temp folder's outside.txt; the uninstall skips
  // it and still succeeds.
  listed.push_back({"../../outside.txt", "refused"});
  EXPECT_EQ(uninstall(publish(listed)), Result<>());
  // `game/data` and `game/maps` are gone because removing their one listed file left them empty,
  // and autoexec.cfg is gone too, while `game/` survives for the player's files in it.
  EXPECT_EQ(tree_of(install), (std::vector<std::string>{
                                  "Korvash - A Withered Vow/",
                                  "Korvash - A Withered Vow/game/",
                                  "Korvash - A Withered Vow/game/cfg/",
                                  "Korvash - A Withered Vow/game/cfg/own.cfg",
                                  "Korvash - A Withered Vow/game/mod_copy.pak",
                                  "Korvash - A Withered Vow/screenshots/",
                                  "Korvash - A Withered Vow/screenshots/shot.png",
                              }));
  EXPECT_EQ(testing::read_file(folder / "outside.txt"), "player's");
}

// A link the player put into the game folder leads to folders that are not the game's to clean.
TEST_F(UninstallTest, LeavesWhatALinkInTheGameFolderPointsTo) {
  fs::create_directories(folder / "player/recordings/empty");
  fs::create_directory_symlink(folder / "player/recordings", game / "game" / "recordings");

  EXPECT_EQ(uninstall(publish(game_files)), Result<>());
  // The empty folder behind the link survives, although empty folders inside the game are
  // otherwise removed.
  EXPECT_TRUE(fs::is_directory(folder / "player/recordings/empty"));
  // Because the link stays, `game/game` never becomes empty and is kept as well.
  EXPECT_TRUE(fs::is_symlink(game / "game" / "recordings"));
}

TEST_F(UninstallTest, PrefersTheRemoteManifestToTheInstalledCopy) {
  // The installed copy names player.txt and the remote list does not, so whether player.txt
  // survives shows which list was read.
  testing::write_file(game / "manifest.json",
                      testing::manifest_text({{"korvash.exe", "exe"}, {"player.txt", ""}}));
  testing::write_file(game / "player.txt", "keep");

  testing::LogCapture log;
  EXPECT_EQ(uninstall(publish(game_files)), Result<>());
  // The fallback message is logged only when the local copy is read.
  EXPECT_THAT(log.text(), Not(HasSubstr("fallback")));
  // The installed manifest.json is gone too, though the remote list does not name it, and
  // player.txt stays because only the remote list was used.
  EXPECT_EQ(tree_of(install),
            (std::vector<std::string>{"Korvash - A Withered Vow/", "Korvash - A Withered Vow/player.txt"}));
}

TEST_F(UninstallTest, FallsBackToTheInstalledCopy) {
  server.set_answer("/broken/manifest.json", Answer{.body = "{ not json"});

  // Three ways the remote manifest can fail: no connection, a path the server has no answer for,
  // and a body that is not JSON.
  for (const std::string& url :
       {unreachable(), server.url("/missing/manifest.json"), server.url("/broken/manifest.json")}) {
    SCOPED_TRACE(url);
    install_game();
    // The local copy lists the same files, so a successful fallback removes everything.
    testing::write_file(game / "manifest.json", testing::manifest_text(game_files));

    testing::LogCapture log;
    EXPECT_EQ(uninstall(url), Result<>());
    // Exact equality also shows that nothing else was logged during the round.
    EXPECT_EQ(log.text(), "[manifest] Using local manifest.json as fallback.\n");
    EXPECT_FALSE(fs::exists(install));
  }
}

TEST_F(UninstallTest, WithoutAnyFileListFailsAndDeletesNothing) {
  // Taken before the damaged manifest.json is written, so the expectation adds that one file back
  // and re-sorts.
  const auto before = tree_of(install);
  testing::write_file(game / "manifest.json", "{ damaged");

  const auto result = uninstall(unreachable());
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error(), HasSubstr("No files were removed."));
  auto expected = before;
  expected.push_back("Korvash - A Withered Vow/manifest.json");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tree_of(install), expected);
}

TEST_F(UninstallTest, KeepsAnAutoexecThePlayerChanged) {
  // The launcher line plus a player's key binding; any difference from kLauncherAutoexec keeps the
  // file and therefore its folders.
  testing::write_file(game / "game" / "autoexec.cfg", std::string(kLauncherAutoexec) + "bind F5 quicksave\n");

  EXPECT_EQ(uninstall(publish(game_files)), Result<>());
  EXPECT_EQ(tree_of(install),
            (std::vector<std::string>{"Korvash - A Withered Vow/", "Korvash - A Withered Vow/game/",
                                      "Korvash - A Withered Vow/game/autoexec.cfg"}));
}

TEST_F(UninstallTest, NeedsAnInstalledGame) {
  fs::remove_all(install);
  // The empty request log shows the install check runs before any manifest is fetched; `publish`
  // itself sends no request.
  EXPECT_EQ(uninstall(publish(game_files)), fail("Game is not installed."));
  EXPECT_THAT(server.requests(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace korvash::k7
