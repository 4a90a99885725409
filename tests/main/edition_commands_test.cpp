/*
 * Tests the edition commands (cancel, patch, install, verify, uninstall) and how each one treats
 * the shared cancel flag in State. The fixture points the launcher's folders into a temporary
 * folder, writes a game executable there, and publishes a matching edition manifest on a loopback
 * HTTP server. Install and patch clear a leftover flag when they start, even for an unknown app,
 * while cancel_task sets it. Verify and uninstall leave the flag as it is. The uninstall cases
 * check the recorded versions and the exact settings file text written afterwards.
 */
#include "main/edition_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "main/command_table.hpp"
#include "main/settings_file.hpp"
#include "support/launcher_state.hpp"
#include "support/loopback_http_server.hpp"
#include "support/published_edition.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::BodyFraming;
using testing::read_file;

// Calls `cancel_task` at the first download event, as the page does when the player cancels.
class CancellingAppHandle : public testing::RecordingAppHandle {
 public:
  // Keeps a reference only, so the State must outlive the handle; in the test the fixture's state
  // does.
  explicit CancellingAppHandle(const State& state) : state_(state) {}
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    RecordingAppHandle::emit(event, payload);
    // Each event is recorded first; exchange makes only the first downloading event call
    // cancel_task, however many arrive. nlohmann's at() throws if a payload has no "state" key.
    if (payload.at("state") == "downloading" && !cancelled_.exchange(true)) (void)cancel_task(state_);
  }

 private:
  const State& state_;
  // Atomic so the check and the set happen as one step.
  std::atomic<bool> cancelled_ = false;
};

class EditionCommandsTest : public ::testing::Test {
 protected:
  EditionCommandsTest() {
    testing::set_launcher_folders(state, folder / "local");
    // This is the default install folder for "latest" under folder/local, so the profile sees the
    // game as installed.
    testing::write_file(game / "korvash.exe", "game");
    // The manifest lists korvash.exe with the same "game" content as the file on disk.
    manifest_url = testing::publish_edition(server, "/lr1/x86_64", {{"korvash.exe", "game"}});
  }

  // read() is enough even for the store below, because the flag is reached through a pointer and
  // is atomic.
  bool cancel_flag() const { return state.read()->cancel_flag->load(); }
  void set_cancel_flag(bool value) { state.read()->cancel_flag->store(value); }
  fs::path settings_path() const { return settings_file_path(*state.read()); }

  testing::TempFolder folder;
  fs::path game = folder / "local" / "Korvash CE";
  testing::LoopbackHttpServer server;
  std::string manifest_url;
  State state;
  Services services;
  std::shared_ptr<testing::RecordingAppHandle> app = std::make_shared<testing::RecordingAppHandle>();
};

TEST_F(EditionCommandsTest, CancelTaskSetsTheFlagThroughTheTable) {
  const auto& table = command_table();
  const auto row =
      std::find_if(table.begin(), table.end(), [](const Command& c) { return c.name == "cancel_task"; });
  ASSERT_NE(row, table.end());
  // The no-op deleter lets a shared_ptr point at the fixture's state without owning it, so nothing
  // deletes it twice.
  const auto shared = std::shared_ptr<State>(&state, [](State*) {});
  const nlohmann::json no_arguments = nlohmann::json::object();
  AppHandlePtr handle = app;
  // An empty ServicesPtr; cancel_task runs here without services.
  const ServicesPtr no_services;

  EXPECT_EQ(row->run({"cancel_task", no_arguments, shared, no_services, handle}), CommandOutcome(nullptr));
  EXPECT_TRUE(cancel_flag());
  // A second cancel while the flag is already set still succeeds and leaves it set.
  EXPECT_EQ(cancel_task(state), Result<>());
  EXPECT_TRUE(cancel_flag());
}

TEST_F(EditionCommandsTest, PatchClearsALeftoverCancelAndRuns) {
  set_cancel_flag(true);
  // Without the reset, the leftover flag would stop the patch at once; with it, the patch runs and
  // returns a default PatchResult.
  EXPECT_EQ(patch_update(state, services, app, "Korvash", "latest", manifest_url), (PatchResult{}));
  EXPECT_FALSE(cancel_flag());
}

TEST_F(EditionCommandsTest, InstallAndPatchClearTheFlagEvenForAnUnknownApp) {
  set_cancel_flag(true);
  // Port 1 is never reached: the profile check fails first, as the empty request list at the end
  // confirms.
  EXPECT_EQ(
      download_and_install(state, services, app, "Other", "latest", {"http://127.0.0.1:1/x.tar.gz"}, {}),
      fail("Unknown app profile `Other`."));
  // The flag is cleared even though the command fails, so the reset comes before the profile
  // lookup.
  EXPECT_FALSE(cancel_flag());

  set_cancel_flag(true);
  EXPECT_EQ(patch_update(state, services, app, "Other", "latest", manifest_url),
            fail("Unknown app profile `Other`."));
  EXPECT_FALSE(cancel_flag());
  EXPECT_THAT(server.requests(), ::testing::IsEmpty());
}

TEST_F(EditionCommandsTest, CancelTaskStopsARunningPatch) {
  // The manifest declares one file of 1 << 30 bytes, which is 1 GiB.
  server.set_answer("/slow/manifest.json",
                    Answer{.body = testing::manifest_text({{"big.bin", "x", std::nullopt, 1 << 30}})});
  // The server sends 4096 bytes, declares 1 << 30, then stalls, so the download cannot finish;
  // only the cancel can end it.
  server.set_answer(
      "/slow/files/big.bin",
      Answer{.body = std::string(4096, 'x'), .framing = BodyFraming::stalled, .declared_length = 1 << 30});
  auto cancelling = std::make_shared<CancellingAppHandle>(state);

  EXPECT_EQ(patch_update(state, services, cancelling, "Korvash", "latest", server.url("/slow/manifest.json")),
            fail("CANCELLED"));
  // Nothing clears the flag after a cancel; the next start does.
  EXPECT_TRUE(cancel_flag());
}

TEST_F(EditionCommandsTest, VerifyLeavesTheFlagAlone) {
  set_cancel_flag(true);
  // The flag stays set after the verify.
  EXPECT_EQ(verify_files(state, services, app, "Korvash", "latest", manifest_url), false);
  EXPECT_TRUE(cancel_flag());
  EXPECT_EQ(verify_files(state, services, app, "Other", "latest", manifest_url),
            fail("Unknown app profile `Other`."));
}

TEST_F(EditionCommandsTest, UninstallDropsTheRecordedVersionAndSaves) {
  // Two recorded versions; uninstalling "latest" must remove only its key.
  state.write()->settings.profile_versions = {{"latest", "1.2.3.4"}, {"beta", "0.9"}};
  set_cancel_flag(true);

  EXPECT_EQ(uninstall(state, services, "Korvash", "latest", manifest_url), Result<>());
  EXPECT_FALSE(fs::exists(game));
  EXPECT_EQ(state.read()->settings.profile_versions, (ProfileTextMap{{"beta", "0.9"}}));
  EXPECT_EQ(
      read_file(settings_path()),
      R"({"download_location":"","initialized":false,"profile_locations":{},"profile_versions":{"beta":"0.9"}})");
  // Uninstall leaves the cancel flag as it found it.
  EXPECT_TRUE(cancel_flag());
}

TEST_F(EditionCommandsTest, UninstallWithoutARecordStillSaves) {
  // Even with no recorded version to drop, the settings are written out.
  EXPECT_EQ(uninstall(state, services, "Korvash", "latest", manifest_url), Result<>());
  EXPECT_EQ(read_file(settings_path()),
            R"({"download_location":"","initialized":false,"profile_locations":{},"profile_versions":{}})");
}

TEST_F(EditionCommandsTest, FailedUninstallKeepsTheSettings) {
  state.write()->settings.profile_versions = {{"beta", "0.9"}};

  // The fixture installed only "latest", so the beta folder is missing. Neither failure changes
  // the settings or writes the file.
  EXPECT_EQ(uninstall(state, services, "Korvash", "beta", manifest_url), fail("Game is not installed."));
  EXPECT_EQ(uninstall(state, services, "Other", "beta", manifest_url), fail("Unknown app profile `Other`."));
  EXPECT_EQ(state.read()->settings.profile_versions, (ProfileTextMap{{"beta", "0.9"}}));
  EXPECT_FALSE(fs::exists(settings_path()));
}

}  // namespace
}  // namespace korvash
