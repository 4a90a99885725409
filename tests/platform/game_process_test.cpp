/*
 * Tests starting a game through system_process_launcher: the game runs in its folder as leader of
 * its own process group, terminate_process ends it, and a Windows program runs through Wine found
 * on PATH. The fixture makes PATH only its bin folder, so Wine exists only when a test writes
 * bin/wine. A started game's id must stay taken until its handle is released.
 */
#include "platform/game_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_launcher.hpp"
#include "support/process_watch.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;

class GameProcessTest : public ::testing::Test {
 protected:
  void write_script(const fs::path& path, std::string_view body) {
    testing::write_file(path, "#!/bin/sh\n" + std::string(body));
    ::chmod(path.c_str(), 0755);
  }
  // Starts the program with game_dir as its working folder.
  std::expected<StartedProcess, StartFailure> start(const fs::path& program) {
    return system_process_launcher().start_game(program, game_dir);
  }

  testing::TempFolder folder;
  // The space in the folder name means the pwd check also covers a working folder containing a
  // space.
  fs::path game_dir = folder / "game dir";
  fs::path bin = folder / "bin";
  testing::ScopedEnv path_variable{"PATH", bin.string()};
};

TEST_F(GameProcessTest, GameRunsInItsFolderAsLeaderOfItsOwnGroupUntilItsHandleEndsIt) {
  write_script(game_dir / "game", "pwd > where\nexec /bin/sleep 1000\n");

  auto game = start(game_dir / "game");
  ASSERT_TRUE(game) << game.error().text;
  // A process group id equal to the process id means the game leads its own group.
  EXPECT_EQ(::getpgid(static_cast<pid_t>(game->id())), static_cast<pid_t>(game->id()));
  // The shell creates the file before it writes the line: wait for the whole line.
  ASSERT_TRUE(testing::eventually([&] { return testing::read_file(game_dir / "where").ends_with("\n"); }));
  EXPECT_EQ(testing::read_file(game_dir / "where"), game_dir.string() + "\n");

  // The watch is made before terminating so it sees the end.
  testing::ProcessWatch watch(game->id());
  terminate_process(game->handle());
  EXPECT_TRUE(watch.ends());
}

TEST_F(GameProcessTest, WindowsGameRunsThroughWineWhenWineIsThere) {
  testing::write_file(game_dir / "korvash.exe", "MZ\x90");
  ::chmod((game_dir / "korvash.exe").c_str(), 0755);
  // Without Wine the kernel refuses the file with ENOEXEC, and the error text carries the system's
  // message and code 8.
  EXPECT_EQ(start(game_dir / "korvash.exe").error().text, "Exec format error (os error 8)");

  // The fake Wine writes each argument on its own line into wine_args in its working folder, so
  // the read checks both the arguments and that Wine ran in the game folder.
  write_script(bin / "wine", "printf '%s\\n' \"$@\" > wine_args\n");
  auto game = start(game_dir / "korvash.exe");
  ASSERT_TRUE(game) << game.error().text;
  game->wait_for_exit();
  EXPECT_EQ(testing::read_file(game_dir / "wine_args"), (game_dir / "korvash.exe").string() + "\n");
}

TEST_F(GameProcessTest, EndedGameKeepsItsIdUntilItIsReleased) {
  write_script(game_dir / "game", "exit 0\n");
  std::uint32_t id = 0;
  {
    auto game = start(game_dir / "game");
    ASSERT_TRUE(game) << game.error().text;
    id = game->id();
    game->wait_for_exit();
    // After exit, signal 0 still reaches the id, as the process is not yet reaped while its handle
    // lives.
    EXPECT_EQ(::kill(static_cast<pid_t>(id), 0), 0);
  }
  // Once the handle is gone the process is reaped, and signal 0 fails with ESRCH.
  EXPECT_EQ(::kill(static_cast<pid_t>(id), 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace korvash::platform
