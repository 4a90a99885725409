/*
 * Tests download_mod_file against a loopback HTTP server whose answer is set for each path. The
 * tests check that the file appears under its final name only once complete and that progress
 * events follow the total the answer declares. They also check that failed or stalled transfers
 * leave the staging folder as before, that a cancel ends a body with no end, and that bad file
 * names are refused before any request. `download` runs the call on another thread with a
 * 60-second bound, so a download that never returns fails the test instead of hanging it.
 * WatchingAppHandle lets a test act as each progress event goes out, which is how cancels and
 * mid-download checks are made.
 */
#include "mods/mod_download.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "mod_test_folders.hpp"
#include "support/failing_answer.hpp"
#include "support/loopback_http_server.hpp"
#include "support/progress_events.hpp"
#include "support/quick_transfer_settings.hpp"
#include "support/recording_app_handle.hpp"
#include "utils/progress_info.hpp"
#include "utils/transfer_settings.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::BodyFraming;
using testing::FailingAnswer;
using ::testing::IsEmpty;
using testing::ModFolderTest;
using testing::snapshot;
using ::testing::StartsWith;
using Files = std::map<std::string, std::string>;

// Runs `on_event` as each event goes out, as the player watching the progress would.
class WatchingAppHandle : public testing::RecordingAppHandle {
 public:
  // Does nothing until a test sets it.
  std::function<void()> on_event = [] {};
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    // Records first, so the event is already in the handle's list when `on_event` runs.
    RecordingAppHandle::emit(event, payload);
    on_event();
  }
};

class ModDownloadTest : public ModFolderTest {
 protected:
  // For downloads that only a working cancel can end: should it not, the server is stopped so that
  // the download returns, and the test fails.
  Result<std::string> download(const std::string& path, const std::string& filename = "cool.k7z") {
    // The lambda captures by reference, which holds because `get` below waits for it before the
    // function returns.
    auto running = std::async(std::launch::async, [&] {
      return download_mod_file(app, state, *file_ops, "latest", "cool", server->url(path), filename);
    });
    if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the download went on after the cancel";
      // Dropping the server ends its connections, so the download can return and `get` does not
      // block for ever.
      server.reset();
    }
    return running.get();
  }

  std::vector<ProgressInfo> progress() const { return testing::progress_of(*app); }

  // A failed download gives its text and leaves the staging folder, created all the same, as `before`.
  void expect_failure(const FailingAnswer& failing, const Files& before) {
    server->set_answer("/cool.k7z", failing.answer);
    const auto reply = download("/cool.k7z");
    ASSERT_FALSE(reply) << failing.name;
    // The expected text holds a `{url}` that with_url fills in. StartsWith lets further detail
    // follow.
    EXPECT_THAT(reply.error(), StartsWith(testing::with_url(failing.message, server->url("/cool.k7z"))))
        << failing.name;
    // The staging folder must exist even after a failure.
    ASSERT_TRUE(fs::is_directory(staging)) << failing.name;
    EXPECT_EQ(snapshot(staging), before) << failing.name;
  }

  // Sets the flag in shared state that the running download reads.
  void cancel() { state.read()->cancel_flag->store(true); }

  const fs::path staging = mods / "cool";
  // Held by pointer so that `download` can reset it.
  std::unique_ptr<testing::LoopbackHttpServer> server = std::make_unique<testing::LoopbackHttpServer>();
  std::shared_ptr<WatchingAppHandle> app = std::make_shared<WatchingAppHandle>();
};

std::string large_body() {
  // 1 MiB plus 5 bytes, so the body does not end on a round size. Byte i is (i*13 + i/4096) &
  // 0xff, for example i = 4097 gives (53261 + 1) & 0xff = 14. The same offset in different
  // 4096-byte blocks then holds different bytes.
  std::string body(1024 * 1024 + 5, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 13 + i / 4096) & 0xff);
  return body;
}

TEST_F(ModDownloadTest, TheFileAppearsUnderItsNameOnlyOnceComplete) {
  const std::string body = large_body();
  server->set_answer("/cool.k7z", Answer{.body = body});
  // Checked at every progress event, while the transfer is still running.
  app->on_event = [&] {
    EXPECT_FALSE(fs::exists(staging / "cool.k7z")) << "a partial file under the final name";
  };

  auto reply = download("/cool.k7z");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, (staging / "cool.k7z").string());
  EXPECT_EQ(snapshot(staging), (Files{{"cool.k7z", body}}));

  const auto steps = progress();
  ASSERT_GT(steps.size(), 1u);
  // Each step must raise `current` strictly, and the last one must reach the full size.
  std::uint64_t previous = 0;
  for (const auto& step : steps) {
    EXPECT_EQ(step.state, ProgressState::downloading);
    EXPECT_EQ(step.total, body.size());
    EXPECT_GT(step.current, previous);
    previous = step.current;
  }
  EXPECT_EQ(previous, body.size());
}

TEST_F(ModDownloadTest, EventsFollowTheTotalThatTheAnswerGives) {
  struct Case {
    const char* name;
    Answer answer;
    std::uint64_t total;
    std::uint64_t last;
  };
  // A chunked answer declares no length, so the total stays 0 and the count reaches the whole 3000
  // bytes. A declared length of 1000 on a 5000-byte body bounds both total and count at 1000.
  const std::vector<Case> cases = {
      {"no content length", Answer{.body = std::string(3000, 'c'), .framing = BodyFraming::chunked}, 0, 3000},
      {"a content length below the body",
       Answer{
           .body = std::string(5000, 's'), .framing = BodyFraming::declared_shorter, .declared_length = 1000},
       1000, 1000},
  };
  for (const auto& [name, answer, total, last] : cases) {
    // A new handle for each case, so progress() sees only this case's events.
    app = std::make_shared<WatchingAppHandle>();
    server->set_answer("/cool.k7z", answer);
    ASSERT_TRUE(download("/cool.k7z")) << name;
    const auto steps = progress();
    ASSERT_FALSE(steps.empty()) << name;
    for (const auto& step : steps) {
      EXPECT_EQ(step.total, total) << name;
      if (total != 0) {
        EXPECT_LE(step.current, total) << name;
      }
    }
    EXPECT_EQ(steps.back().current, last) << name;
  }
}

// A failed download must leave nothing that extraction or deployment would pick up, and an earlier file
// of the same name stays as it was.
TEST_F(ModDownloadTest, AFailedDownloadLeavesTheStagingFolderAsItWas) {
  const std::vector<FailingAnswer> cases = {
      {"not found", Answer{.status = 404, .body = "<html>Not Found</html>"},
       "Download failed with HTTP status 404 for `{url}`."},
      {"empty body", Answer{.body = ""},
       "Downloaded 0 bytes from `{url}`. The file may not exist on the server."},
      {"cut short",
       Answer{.body = std::string(40, 'p'), .framing = BodyFraming::cut_short, .declared_length = 100},
       "Error while downloading file.\n"},
  };
  // Each failure is run twice: once on an empty staging folder, and once over an earlier file of
  // the same name that must survive.
  for (const bool earlier_file : {false, true}) {
    for (const auto& failing : cases) {
      fs::remove_all(staging);
      if (earlier_file) stage("cool", "cool.k7z", "the earlier download");
      SCOPED_TRACE(earlier_file ? "with an earlier file" : "without an earlier file");
      expect_failure(failing, earlier_file ? Files{{"cool.k7z", "the earlier download"}} : Files{});
    }
  }
}

class ModDownloadStallTest : public ModDownloadTest, public ::testing::WithParamInterface<FailingAnswer> {
 protected:
  // Shorter transfer limits for the life of each test, so a silent or stalled server is given up
  // on quickly.
  ScopedTransferSettings quick = ScopedTransferSettings(testing::quick_transfer_settings());
};

// A server that stops answering must not hold the player's queue, and leaves nothing to extract.
TEST_P(ModDownloadStallTest, EndsTheDownloadAndLeavesTheEarlierFile) {
  stage("cool", "cool.k7z", "the earlier download");
  expect_failure(GetParam(), Files{{"cool.k7z", "the earlier download"}});
}

// Test names come from each answer's `name`.
INSTANTIATE_TEST_SUITE_P(
    Answers, ModDownloadStallTest,
    ::testing::Values(
        FailingAnswer{"silent", Answer{.framing = BodyFraming::silent},
                      "Failed to initialize download from `{url}`.\nThe server stopped answering.\n"
                      "Operation too slow."},
        FailingAnswer{
            "stalled",
            Answer{.body = "first piece", .framing = BodyFraming::stalled, .declared_length = 1 << 20},
            "Error while downloading file.\nThe server stopped answering.\nOperation too slow."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Without a size, nothing but the player bounds a body that goes on at full speed.
TEST_F(ModDownloadTest, ACancelEndsAStalledOrEndlessBodyAndLeavesNoFile) {
  // A stalled body declares 1 MiB but sends one piece. An endless one has no size. The first
  // progress event sets the cancel flag.
  for (const Answer& answer :
       {Answer{.body = "first piece", .framing = BodyFraming::stalled, .declared_length = 1 << 20},
        Answer{.framing = BodyFraming::endless}}) {
    app = std::make_shared<WatchingAppHandle>();
    server->set_answer("/cool.k7z", answer);
    app->on_event = [&] { cancel(); };
    EXPECT_EQ(download("/cool.k7z"), fail("CANCELLED"));
    EXPECT_FALSE(progress().empty());
    EXPECT_EQ(snapshot(staging), Files{});
  }
}

TEST_F(ModDownloadTest, AFlagLeftSetByAnEarlierCancelIsClearedAtTheStart) {
  // The flag is set before the call, and the download must still finish.
  cancel();
  server->set_answer("/cool.k7z", Answer{.body = "archive"});
  ASSERT_TRUE(download("/cool.k7z"));
  EXPECT_EQ(snapshot(staging), (Files{{"cool.k7z", "archive"}}));
}

TEST_F(ModDownloadTest, NamesThatLeaveTheStagingFolderAreRefusedBeforeAnyRequest) {
  server->set_answer("/cool.k7z", Answer{.body = "archive"});
  const auto before = snapshot(base.path());
  // Parent steps, separators, ".." and the empty name must fail before any request, and nothing
  // may change anywhere under the base folder.
  for (const char* filename : {"../cool.k7z", "sub/cool.k7z", "..", ""}) {
    const auto reply = download("/cool.k7z", filename);
    ASSERT_FALSE(reply) << filename;
    EXPECT_THAT(reply.error(), StartsWith("Invalid file name ")) << filename;
  }
  EXPECT_THAT(server->requests(), IsEmpty());
  EXPECT_EQ(snapshot(base.path()), before);
}

}  // namespace
}  // namespace korvash
