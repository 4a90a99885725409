#include "main/game_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app_profile/k7/korvash_profile.hpp"
#include "core/running_games.hpp"
#include "main/dispatcher.hpp"
#include "core/editions.hpp"
#include "main/profile_resolution.hpp"
#include "support/game_launcher_double.hpp"
#include "support/launcher_state.hpp"
#include "support/recording_app_handle.hpp"
#include "support/reply_capture.hpp"
#include "support/temp_folder.hpp"
#include "support/test_game.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::eventually;

// An empty success Result, returned by a successful launch as well as by stop_game.
const Result<> kStopped;
const Result<> kNothingToStop = std::unexpected(std::string("No game process to stop."));
const Result<> kAlreadyRunning = std::unexpected(std::string("This client is already running."));

class GameCommandsTest : public ::testing::Test {
 protected:
  GameCommandsTest() { testing::set_launcher_folders(*state, folder / "local"); }
  // A failed test leaves no game running.
  ~GameCommandsTest() override {
    // Tries every edition and ignores the results, since most have nothing running.
    for (const auto& edition : kEditions) (void)stop_game(*services, std::string(edition.profile_id));
  }

  fs::path game_folder(const std::string& profile) const {
    return default_install_folder(*state->read(), profile);
  }
  void install_game(const std::string& profile, std::string_view behaviour) const {
    testing::install_test_game(game_folder(profile) / "korvash.exe", behaviour);
  }
  Result<> launch_game(const std::string& profile) {
    return launch(*state, *services, app, "Korvash", profile);
  }

  // The game-exited events so far, once at least `count` have come.
  std::vector<json> exits_after(std::size_t count) const {
    // The result of eventually is ignored; if too few events come in time, the short list makes
    // the caller's comparison fail.
    eventually([&] { return app->payloads("game-exited").size() >= count; });
    return app->payloads("game-exited");
  }

  long game_id(const std::string& profile) const {
    auto entry = services->running_games->find(profile);
    // An entry holds a Pid for a plain launch or a Handle for an elevated one; with no entry or a
    // Handle, this returns -1.
    return entry && std::holds_alternative<Pid>(*entry) ? std::get<Pid>(*entry).id : -1;
  }

  testing::TempFolder folder;
  StatePtr state = std::make_shared<State>();
  ServicesPtr services = std::make_shared<Services>();
  std::shared_ptr<testing::RecordingAppHandle> app = std::make_shared<testing::RecordingAppHandle>();
};

TEST_F(GameCommandsTest, StopGameEndsTheGameWithWhatItStartedAndGameExitedFollows) {
  EXPECT_EQ(is_game_running(*services, "latest"), false);
  // The "child" game starts a child process and writes its id to child.pid in the game folder.
  install_game("latest", "child");

  ASSERT_EQ(launch_game("latest"), kStopped);
  EXPECT_EQ(is_game_running(*services, "latest"), true);
  ASSERT_TRUE(eventually([&] { return fs::exists(game_folder("latest") / "child.pid"); }));
  // Both processes are watched before the stop, so ends() can confirm afterwards that each one is
  // gone.
  testing::ProcessWatch game(game_id("latest"));
  testing::ProcessWatch child(std::stol(testing::read_file(game_folder("latest") / "child.pid")));
  ASSERT_TRUE(game.valid() && child.valid());

  EXPECT_EQ(stop_game(*services, "latest"), kStopped);
  EXPECT_EQ(is_game_running(*services, "latest"), false);
  EXPECT_TRUE(game.ends());
  EXPECT_TRUE(child.ends());
  EXPECT_EQ(exits_after(1), std::vector<json>{"latest"});
  // The exit callback has removed the entry, so a second stop has nothing to stop.
  EXPECT_EQ(stop_game(*services, "latest"), kNothingToStop);
}

TEST_F(GameCommandsTest, GameThatEndsByItselfIsForgottenAndReportedWhileAnotherEditionRunsOn) {
  install_game("beta", "run");
  // The "exit 4" game ends on its own while beta keeps running; exits are reported in order,
  // latest first.
  install_game("latest", "exit 4");
  ASSERT_EQ(launch_game("beta"), kStopped);

  ASSERT_EQ(launch_game("latest"), kStopped);
  EXPECT_EQ(exits_after(1), std::vector<json>{"latest"});
  EXPECT_EQ(is_game_running(*services, "latest"), false);
  EXPECT_EQ(stop_game(*services, "latest"), kNothingToStop);

  EXPECT_EQ(is_game_running(*services, "beta"), true);
  EXPECT_EQ(stop_game(*services, "beta"), kStopped);
  EXPECT_EQ(exits_after(2), (std::vector<json>{"latest", "beta"}));
}

TEST_F(GameCommandsTest, EditionLaunchedTwiceBackToBackStartsOneGame) {
  install_game("latest", "run");
  install_game("beta", "run");
  TaskRuntime runtime;
  SerialWorker file_worker;
  // Requests go through the Dispatcher, so the three launches run as concurrent tasks and their
  // replies arrive in captures.
  Dispatcher dispatcher(state, services, runtime, file_worker);
  const auto send = [&](testing::ReplyCapture& capture, const char* profile) {
    dispatcher.handle_invoke(
        {"launch", json{{"appName", "Korvash"}, {"profile", profile}}, app, capture.handle()});
  };
  testing::ReplyCapture first, second, other;
  send(first, "latest");
  send(second, "latest");
  send(other, "beta");

  // Which of the two "latest" launches wins is not fixed, so the replies are counted: one null
  // success, one already-running error.
  std::vector<framework::ReplyValue> replies = {*first.wait(), *second.wait()};
  EXPECT_EQ(std::ranges::count(replies, framework::ReplyValue(json(nullptr))), 1);
  EXPECT_EQ(
      std::ranges::count(replies, framework::ReplyValue(std::unexpected(json(kAlreadyRunning.error())))), 1);
  // Beta is launched alongside and is not affected by the race on "latest".
  EXPECT_EQ(other.wait(), std::optional<framework::ReplyValue>(json(nullptr)));

  ASSERT_TRUE(eventually([&] { return !testing::game_starts(game_folder("latest")).empty(); }));
  EXPECT_EQ(launch_game("latest"), kAlreadyRunning);
  EXPECT_EQ(stop_game(*services, "latest"), kStopped);
  EXPECT_EQ(stop_game(*services, "beta"), kStopped);
  // Both exits are awaited before counting, so the count below sees every start that happened.
  exits_after(2);
  EXPECT_EQ(testing::game_starts(game_folder("latest")).size(), 1u);
}

TEST_F(GameCommandsTest, StartUnderWayRefusesAnotherButIsNoEntry) {
  install_game("legacy", "run");
  // Reserves "legacy" as a start under way without creating a running entry.
  ASSERT_TRUE(services->running_games->begin_start("legacy"));

  // The reservation refuses the launch, yet the profile counts as not running, there is nothing to
  // stop, and no autoexec.cfg is written.
  EXPECT_EQ(launch_game("legacy"), kAlreadyRunning);
  EXPECT_EQ(is_game_running(*services, "legacy"), false);
  EXPECT_EQ(stop_game(*services, "legacy"), kNothingToStop);
  EXPECT_FALSE(fs::exists(game_folder("legacy") / "game/autoexec.cfg"));

  // Once the reservation is released, the same launch succeeds.
  services->running_games->end_start("legacy");
  EXPECT_EQ(launch_game("legacy"), kStopped);
  EXPECT_EQ(is_game_running(*services, "legacy"), true);
}

struct FailedLaunchCase {
  const char* name;
  const char* app_name;
  const char* error;
};

class FailedLaunchTest : public GameCommandsTest, public ::testing::WithParamInterface<FailedLaunchCase> {};

// Run twice: a failure must not leave the start marked either.
TEST_P(FailedLaunchTest, LeavesNoEntryBehind) {
  // A reservation left by the first failure would turn the second attempt's error into
  // kAlreadyRunning.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(launch(*state, *services, app, GetParam().app_name, "latest"),
              std::unexpected(std::string(GetParam().error)));
    EXPECT_EQ(is_game_running(*services, "latest"), false);
  }
  // A failed launch emits no events at all.
  EXPECT_TRUE(app->events().empty());
}

// MissingGame fails because the fixture installs no executable for "latest".
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLaunchTest,
    ::testing::Values(FailedLaunchCase{"UnknownApp", "Korvash2", "Unknown app profile `Korvash2`."},
                      FailedLaunchCase{"MissingGame", "Korvash",
                                       "Failed to launch game: No such file or directory (os error 2)"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameCommandsTest, ElevatedGameIsEndedThroughItsHandle) {
  install_game("beta", "run");
  testing::GameLauncherDouble launcher;
  // The launcher double needs elevation, and the profile is built directly with it and with the
  // shared running_games registry.
  launcher.requires_elevation = true;
  const k7::KorvashProfile profile(game_folder("beta"), folder / "Temp",
                                   {.launcher = &launcher, .running_games = services->running_games.get()});

  // The callback from on_game_exit is what later yields the game-exited event checked at the end.
  const auto launched = profile.launch("beta", on_game_exit(services->running_games, app, "beta"));
  ASSERT_EQ(launched, kStopped);
  auto entry = services->running_games->find("beta");
  // An elevated start is recorded as a Handle, not a Pid.
  ASSERT_TRUE(entry && std::holds_alternative<Handle>(*entry));
  testing::ProcessWatch game(launcher.started_ids().at(0));

  EXPECT_EQ(stop_game(*services, "beta"), kStopped);
  EXPECT_EQ(is_game_running(*services, "beta"), false);
  EXPECT_TRUE(game.ends());
  EXPECT_EQ(exits_after(1), std::vector<json>{"beta"});
}

}  // namespace
}  // namespace korvash
