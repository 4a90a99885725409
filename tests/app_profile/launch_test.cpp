/*
 * Runs a small test game through KorvashProfile::launch and watches what follows through a
 * CallbackProbe passed in as the exit callback. A successful launch rewrites game/autoexec.cfg
 * beside the executable, starts the game in its own folder, records it in RunningGames and later
 * runs the callback once. Every failure must record nothing and drop the callback without running
 * it. A GameLauncherDouble covers the elevated re-launch, a declined prompt and a process that
 * cannot be watched. The probe reads the pid behind a pidfd from /proc, so these tests need Linux.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <memory>
#include <optional>

#include "app_profile/k7/korvash_profile.hpp"
#include "core/running_games.hpp"
#include "support/game_launcher_double.hpp"
#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"
#include "support/test_game.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using testing::GameLauncherDouble;
using testing::read_file;

constexpr const char* kProfile = "latest";
// The whole file after a launch: the earlier settings, other lines and CRLF endings are all
// replaced by this one line.
constexpr const char* kAutoexec = "set upd_checkForUpdates false\n";

// An exit callback that counts its runs and tells when it has been let go, after which it can never
// run again. Like the registry's own callback it forgets the game's entry, after noting what it was.
class CallbackProbe {
 public:
  explicit CallbackProbe(RunningGames& games) : games_(games) {}

  // The returned lambda owns a Release, so released_ becomes true when the callback is destroyed,
  // whether or not it ran.
  GameExitCallback callback() {
    struct Release {
      CallbackProbe* probe;
      ~Release() { probe->released_ = true; }
    };
    return [this, release = std::make_unique<Release>(this)] {
      // Looks the entry up before forgetting it, which keeps what the registry held at the moment
      // the exit was reported.
      entry_at_exit_ = games_.find(kProfile);
      if (const auto* handle = entry_at_exit_ ? std::get_if<Handle>(&*entry_at_exit_) : nullptr) {
        // Read while the Handle's pidfd is still open; a closed one would give -1.
        handle_pid_at_exit_ = pid_behind(handle->value);
      }
      games_.forget(kProfile);
      ++runs_;
    };
  }

  bool released() const { return released_; }
  bool ran_and_released() const {
    // The exit is reported after launch returns, so this polls until the callback has been let go.
    return eventually([this] { return released_.load(); });
  }
  int runs() const { return runs_; }
  const std::optional<GameProcess>& entry_at_exit() const { return entry_at_exit_; }
  // The process a Handle entry's pidfd stood for while the callback ran; -1 when it was closed.
  long handle_pid_at_exit() const { return handle_pid_at_exit_; }

 private:
  // Scans /proc/self/fdinfo for the pidfd's "Pid:" field; for a closed fd there is no such file,
  // so the loop ends at once and -1 comes back.
  static long pid_behind(int pidfd) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(pidfd));
    for (std::string key; info >> key;) {
      if (key == "Pid:") {
        long pid = -1;
        info >> pid;
        return pid;
      }
    }
    return -1;
  }

  RunningGames& games_;
  // Atomic so the test can poll these while the exit callback sets them.
  std::atomic<int> runs_ = 0;
  std::atomic<bool> released_ = false;
  // Plain members, read only after ran_and_released has seen the release.
  std::optional<GameProcess> entry_at_exit_;
  long handle_pid_at_exit_ = -1;
};

class LaunchTest : public ::testing::Test {
 protected:
  // Launches with the lines it logged kept in `printed`.
  Result<> launch(const KorvashProfile& profile) {
    // Captures only what launch logs, so printed holds exactly the launch lines.
    testing::LogCapture log;
    auto launched = profile.launch(kProfile, probe.callback());
    printed = log.text();
    return launched;
  }

  testing::TempFolder folder;
  fs::path install = folder / "Korvash CE";
  RunningGames games;
  CallbackProbe probe{games};
  std::string printed;
};

struct GameLayoutCase {
  const char* name;
  fs::path game_exe;  // relative to the install folder
};

class LaunchLayoutTest : public LaunchTest, public ::testing::WithParamInterface<GameLayoutCase> {};

TEST_P(LaunchLayoutTest, GameRunsInItsFolderWithAutoexecReplacedAndItsExitIsReportedOnce) {
  const auto exe = install / GetParam().game_exe;
  const auto game_dir = exe.parent_path();
  // A CRLF file with an extra line, to show that the whole file is overwritten.
  testing::write_file(game_dir / "game/autoexec.cfg", "set upd_checkForUpdates true\r\nbind F1 quit\r\n");
  testing::install_test_game(exe, "exit 7");

  ASSERT_EQ(launch(KorvashProfile(install, folder / "Temp", {.running_games = &games})), Result<>());
  EXPECT_EQ(printed, "Launching game from: " + exe.string() + "\n");
  // autoexec.cfg lives in game/ under the executable's folder, whether that folder is nested or
  // not.
  EXPECT_EQ(read_file(game_dir / "game/autoexec.cfg"), kAutoexec);

  ASSERT_TRUE(probe.ran_and_released());
  EXPECT_EQ(probe.runs(), 1);
  // The game ran where it lives, and the entry its exit found was its own.
  const auto starts = testing::game_starts(game_dir);
  ASSERT_EQ(starts.size(), 1u);
  // The single start recorded in game_dir gives the pid, and the entry seen at exit must be a Pid
  // entry with that value.
  EXPECT_EQ(probe.entry_at_exit(), GameProcess(Pid{static_cast<std::uint32_t>(starts[0])}));
  // The callback forgot the entry, which leaves the registry empty.
  EXPECT_EQ(games.find(kProfile), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LaunchLayoutTest,
                         ::testing::Values(GameLayoutCase{"InInstallFolder", "korvash.exe"},
                                           GameLayoutCase{"OneFolderDown",
                                                          "Korvash - A Withered Vow/korvash.exe"}),
                         [](const auto& param) { return std::string(param.param.name); });

struct FailureCase {
  const char* name;
  void (*arrange)(const fs::path& install);
  const char* error;
  bool autoexec_written;
};

class LaunchFailureTest : public LaunchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LaunchFailureTest, RecordsNothingAndDropsTheCallbackUnrun) {
  GetParam().arrange(install);

  EXPECT_EQ(launch(KorvashProfile(install, folder / "Temp", {.running_games = &games})),
            std::unexpected(std::string(GetParam().error)));
  EXPECT_EQ(games.find(kProfile), std::nullopt);
  // The callback was destroyed without running, so nothing can report an exit later.
  EXPECT_TRUE(probe.released());
  EXPECT_EQ(probe.runs(), 0);
  if (GetParam().autoexec_written) {
    EXPECT_EQ(read_file(install / "game/autoexec.cfg"), kAutoexec);
  }
}

// MissingGame shows that autoexec.cfg is written before the start is tried; the other two cases
// fail while writing it. Each error quotes the system's text and its error number.
INSTANTIATE_TEST_SUITE_P(
    Failures, LaunchFailureTest,
    ::testing::Values(FailureCase{"MissingGame", [](const fs::path&) {},
                                  "Failed to launch game: No such file or directory (os error 2)", true},
                      FailureCase{"InstallFolderIsAFile",
                                  [](const fs::path& install) { testing::write_file(install, "x"); },
                                  "Failed to create game/ directory: Not a directory (os error 20)", false},
                      FailureCase{"AutoexecIsAFolder",
                                  [](const fs::path& install) {
                                    // A folder where the file should be makes the write fail.
                                    fs::create_directories(install / "game/autoexec.cfg");
                                  },
                                  "Failed to write autoexec.cfg: Is a directory (os error 21)", false}),
    [](const auto& param) { return std::string(param.param.name); });

class ElevatedLaunchTest : public LaunchTest {
 protected:
  // With elevation required, launch has to start the game a second time, elevated.
  ElevatedLaunchTest() { launcher.requires_elevation = true; }

  KorvashProfile profile() {
    return KorvashProfile(install, folder / "Temp", {.launcher = &launcher, .running_games = &games});
  }

  GameLauncherDouble launcher;
};

TEST_F(ElevatedLaunchTest, GameIsStartedAgainElevatedAndItsHandleStaysOpenUntilItsEntryIsGone) {
  testing::install_test_game(install / "korvash.exe", "exit 3");

  ASSERT_EQ(launch(profile()), Result<>());
  // The second log line shows the re-launch.
  EXPECT_EQ(printed, "Launching game from: " + (install / "korvash.exe").string() +
                         "\nGame requires elevation, re-launching with runas...\n");
  const auto starts = launcher.starts();
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_TRUE(starts[1].elevated);
  EXPECT_EQ(starts[1].program, install / "korvash.exe");
  // The elevated start also runs in the game's folder.
  EXPECT_EQ(starts[1].working_folder, install);

  ASSERT_TRUE(probe.ran_and_released());
  EXPECT_EQ(probe.runs(), 1);
  ASSERT_TRUE(probe.entry_at_exit());
  // An elevated start is registered by handle rather than by pid.
  EXPECT_TRUE(std::holds_alternative<Handle>(*probe.entry_at_exit()));
  ASSERT_EQ(launcher.started_ids().size(), 1u);
  // The pidfd still named the started process when the exit was reported, so the handle stayed
  // open until the callback ran.
  EXPECT_EQ(probe.handle_pid_at_exit(), launcher.started_ids()[0]);
}

TEST_F(ElevatedLaunchTest, DeclinedPromptFailsWithItsCodeAndRecordsNothing) {
  // The declined prompt's code is quoted in the error; no process was started, so nothing is
  // recorded and the callback is dropped.
  launcher.declines_elevation = true;
  testing::install_test_game(install / "korvash.exe", "run");

  EXPECT_EQ(launch(profile()),
            std::unexpected(std::string("Failed to launch the game with elevation (Windows error 1223).")));
  EXPECT_EQ(games.find(kProfile), std::nullopt);
  EXPECT_TRUE(launcher.started_ids().empty());
  EXPECT_TRUE(probe.released());
  EXPECT_EQ(probe.runs(), 0);
}

TEST_F(LaunchTest, GameThatCannotBeWatchedIsEndedAndForgotten) {
  GameLauncherDouble launcher;
  // The game starts, but watching it fails, and the error quotes that failure's text and code.
  launcher.watcher_fails = true;
  testing::install_test_game(install / "korvash.exe", "run");

  EXPECT_EQ(
      launch(KorvashProfile(install, folder / "Temp", {.launcher = &launcher, .running_games = &games})),
      std::unexpected(std::string("Failed to launch game: Resource temporarily unavailable (os error 11)")));
  EXPECT_EQ(games.find(kProfile), std::nullopt);
  EXPECT_TRUE(probe.released());
  EXPECT_EQ(probe.runs(), 0);
  // Ended and reaped: the id names no process any more.
  ASSERT_EQ(launcher.started_ids().size(), 1u);
  // kill with signal 0 only checks the pid; ESRCH means the process was both ended and reaped, not
  // left behind as a zombie.
  EXPECT_EQ(::kill(static_cast<pid_t>(launcher.started_ids()[0]), 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace korvash::k7
