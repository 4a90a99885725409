/*
 * Tests download_with_progress against a LoopbackHttpServer that serves scripted Answers, writing
 * into a TempFolder and recording progress events through a RecordingAppHandle. The DownloadTest
 * fixture holds quick transfer settings for the test's lifetime, the server, the destination and a
 * cancel flag, and calls the download through download or download_until_cancelled. Successful
 * cases check the file bytes and that progress rises steadily; failing cases, including a
 * parameterised table of bad answers, check how the error text begins and that no file is left.
 * Other tests force failures from the OS, such as a running executable as the destination, a file
 * size limit, and cancellation at different points.
 */
#include "utils/download.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/failing_answer.hpp"
#include "support/loopback_http_server.hpp"
#include "support/progress_events.hpp"
#include "support/quick_transfer_settings.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"
#include "utils/progress_info.hpp"
#include "utils/transfer_settings.hpp"

// posix_spawn takes the environment explicitly; this hands the child the test's own.
extern char** environ;

namespace korvash {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::BodyFraming;
using ::testing::IsEmpty;
using testing::progress_of;
using ::testing::StartsWith;

// A body of several receive buffers, with bytes that differ from piece to piece.
std::string large_body() {
  // A length of 1 MiB + 3 avoids a round buffer multiple. The i/4096 term shifts the pattern every
  // 4096 bytes: byte 4096 is (28672 + 1) & 0xff = 1, where i*7 alone would give 0, so a misplaced
  // piece changes the file.
  std::string body(1024 * 1024 + 3, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7 + i / 4096) & 0xff);
  return body;
}

// Every event is a download step of the same total; `current` grows and never passes a known total.
void expect_steady_progress(const std::vector<ProgressInfo>& progress, std::uint64_t total,
                            std::uint64_t last) {
  // An ASSERT inside a void helper returns only from the helper; the calling test goes on.
  ASSERT_FALSE(progress.empty());
  std::uint64_t previous = 0;
  for (const ProgressInfo& step : progress) {
    EXPECT_EQ(step.state, ProgressState::downloading);
    EXPECT_EQ(step.total, total);
    // previous starts at 0, so even the first event must carry bytes, and a repeated or empty step
    // fails.
    EXPECT_GT(step.current, previous);
    // A total of 0 means the length is unknown (chunked body), so there is no upper bound to
    // check.
    if (total != 0) {
      EXPECT_LE(step.current, total);
    }
    previous = step.current;
  }
  // The last event must report every byte written.
  EXPECT_EQ(progress.back().current, last);
}

class DownloadTest : public ::testing::Test {
 protected:
  // Without a cancel pointer, the download runs without a cancel flag.
  Result<> download(const std::string& path, const std::atomic<bool>* cancel = nullptr) {
    return download_with_progress(server_->url(path), destination_, &app_, cancel);
  }

  // For downloads that only a working cancel can end: should it not, the server is stopped so the
  // download returns, and the test fails.
  Result<> download_until_cancelled(const std::string& path, AppHandle* app) {
    // Runs on its own thread so the test can give up waiting; the lambda captures fixture members
    // by reference.
    auto running = std::async(std::launch::async, [&] {
      return download_with_progress(server_->url(path), destination_, app, &cancel_);
    });
    if (running.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the download went on after the cancel";
      server_.reset();
    }
    return running.get();
  }

  // Nothing of a failed download may stay: neither at the destination nor beside it.
  void expect_nothing_left() const {
    // gtest evaluates the streamed message only on failure, so the iterator is dereferenced only
    // when the folder is not empty, and it names the first leftover entry.
    EXPECT_TRUE(fs::is_empty(folder_.path())) << fs::directory_iterator(folder_.path())->path();
  }

  // Declared first, so it is built before and destroyed after every other member, and covers every
  // transfer the fixture starts.
  ScopedTransferSettings quick_ = ScopedTransferSettings(testing::quick_transfer_settings());
  std::unique_ptr<testing::LoopbackHttpServer> server_ = std::make_unique<testing::LoopbackHttpServer>();
  testing::TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  fs::path destination_ = folder_ / "download.bin";
  testing::RecordingAppHandle app_;
  std::atomic<bool> cancel_{false};
};

TEST_F(DownloadTest, WritesTheBodyAndReportsEveryPiece) {
  const std::string body = large_body();
  server_->set_answer("/game.zip", Answer{.body = body});
  // The flag is passed but left false, so a present but unset flag must not stop the download.
  ASSERT_EQ(download("/game.zip", &cancel_), Result<>());
  EXPECT_EQ(testing::read_file(destination_), body);
  const auto progress = progress_of(app_);
  expect_steady_progress(progress, body.size(), body.size());
  // The body spans several receive buffers, so there must be more than one progress event.
  EXPECT_GT(progress.size(), 1u);
}

TEST_F(DownloadTest, ReportsTotalZeroWithoutAContentLength) {
  const std::string body = large_body();
  // Chunked framing sends no Content-Length.
  server_->set_answer("/game.zip", Answer{.body = body, .framing = BodyFraming::chunked});
  ASSERT_EQ(download("/game.zip"), Result<>());
  EXPECT_EQ(testing::read_file(destination_), body);
  expect_steady_progress(progress_of(app_), 0, body.size());
}

// The Content-Length bounds the body: what the server sends beyond it is never read, even without end.
TEST_F(DownloadTest, ReadsNoMoreThanTheContentLength) {
  // The first answer sends 5000 bytes but declares 1000; the second streams without end after
  // declaring 1000. Both must succeed with exactly 1000 bytes on disk.
  for (const Answer& answer : {Answer{.body = std::string(5000, 'x'),
                              .framing = BodyFraming::declared_shorter,
                              .declared_length = 1000},
                               Answer{.framing = BodyFraming::endless, .declared_length = 1000}}) {
    server_->set_answer("/game.zip", answer);
    // A fresh handle per round keeps the two rounds' events apart.
    testing::RecordingAppHandle app;
    ASSERT_EQ(download_with_progress(server_->url("/game.zip"), destination_, &app, nullptr), Result<>());
    EXPECT_EQ(fs::file_size(destination_), 1000u);
    expect_steady_progress(progress_of(app), 1000, 1000);
  }
}

TEST_F(DownloadTest, FollowsARedirect) {
  // The Location is relative, so the client resolves it against the first address.
  server_->set_answer("/latest", Answer{.status = 302, .headers = {{"Location", "/files/game-2.zip"}}});
  server_->set_answer("/files/game-2.zip", Answer{.body = "game"});
  ASSERT_EQ(download("/latest"), Result<>());
  EXPECT_EQ(testing::read_file(destination_), "game");
  // Only the final answer's 4-byte body counts toward progress.
  expect_steady_progress(progress_of(app_), 4, 4);
}

TEST_F(DownloadTest, WorksWithoutAnApplicationHandle) {
  server_->set_answer("/game.zip", Answer{.body = "game"});
  // A null handle means no events are sent, and the download must still work.
  ASSERT_EQ(download_with_progress(server_->url("/game.zip"), destination_, nullptr, nullptr), Result<>());
  EXPECT_EQ(testing::read_file(destination_), "game");
}

class DownloadFailureTest : public DownloadTest,
                            public ::testing::WithParamInterface<testing::FailingAnswer> {};

TEST_P(DownloadFailureTest, FailsWithItsMessageAndLeavesNothing) {
  server_->set_answer("/game.zip", GetParam().answer);
  const auto result = download("/game.zip");
  ASSERT_FALSE(result.has_value());
  // The expected text is built from the case's message and this server's address, and only the
  // start is compared, since the error may go on.
  EXPECT_THAT(result.error(), StartsWith(testing::with_url(GetParam().message, server_->url("/game.zip"))));
  expect_nothing_left();
  // Pieces that came before the failure were reported as they came.
  const auto progress = progress_of(app_);
  // Failures that come after some bytes have arrived must have reported them. For cut_short, 40 of
  // a declared 100 bytes gives a last event of current 40, total 100.
  if (!progress.empty()) {
    expect_steady_progress(progress, GetParam().answer.declared_length, GetParam().answer.body.size());
  }
}

// The last argument names each case by its name field, for example
// Answers/DownloadFailureTest.FailsWithItsMessageAndLeavesNothing/cut_short.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadFailureTest,
    ::testing::Values(
        testing::FailingAnswer{"not_found", Answer{.status = 404, .body = "<html>Not Found</html>"},
                               "Download failed with HTTP status 404 for `{url}`."},
        testing::FailingAnswer{"server_error", Answer{.status = 500},
                               "Download failed with HTTP status 500 for `{url}`."},
        testing::FailingAnswer{"empty_body", Answer{.body = ""},
                               "Downloaded 0 bytes from `{url}`. The file may not exist on the server."},
        testing::FailingAnswer{"empty_chunked_body", Answer{.body = "", .framing = BodyFraming::chunked},
                               "Downloaded 0 bytes from `{url}`. The file may not exist on the server."},
        testing::FailingAnswer{
            "cut_short",
            Answer{.body = std::string(40, 'p'), .framing = BodyFraming::cut_short, .declared_length = 100},
            "Error while downloading file.\n"},
        testing::FailingAnswer{
            "silent", Answer{.framing = BodyFraming::silent},
            "Failed to initialize download from `{url}`.\nThe server stopped answering.\n"},
        testing::FailingAnswer{
            "stalled",
            Answer{.body = "first piece", .framing = BodyFraming::stalled, .declared_length = 1 << 20},
            "Error while downloading file.\nThe server stopped answering.\n"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(DownloadTest, FailsToStartWithoutAServer) {
  // A loopback port with nothing listening, an unparseable address and a file: address all fail
  // before any file is made.
  for (const std::string url :
       {"http://127.0.0.1:1/game.zip", "::not an address::", "file:///etc/hostname"}) {
    const auto result = download_with_progress(url, destination_, &app_, nullptr);
    ASSERT_FALSE(result.has_value()) << url;
    EXPECT_THAT(result.error(), StartsWith("Failed to initialize download from `" + url + "`.\n"));
    EXPECT_FALSE(fs::exists(destination_));
  }
}

TEST_F(DownloadTest, ReportsADestinationThatCannotBeCreated) {
  server_->set_answer("/game.zip", Answer{.body = "game"});
  // The destination's parent folder does not exist, so creating the file fails.
  destination_ = folder_ / "missing/download.bin";
  // A missing folder gets the plain one-line error, with no hint.
  EXPECT_EQ(download("/game.zip"), fail("Failed to create file `" + destination_.string() +
                                        "`.\nNo such file or directory (os error 2)"));
}

// A file in use by a running program is what a sharing violation is here; it gets the hint.
TEST_F(DownloadTest, HintsAtAFileInUse) {
  server_->set_answer("/game.zip", Answer{.body = "game"});
  destination_ = folder_ / "running";
  // The destination becomes a copy of an executable that is then started. On Linux, opening a
  // running executable for writing fails with ETXTBSY.
  fs::copy_file("/bin/sleep", destination_);
  fs::permissions(destination_, fs::perms::owner_all);
  std::string program = destination_.string();
  std::string seconds = "60";
  char* arguments[] = {program.data(), seconds.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ), 0);

  // The child is killed before any ASSERT can return early, so it never outlives the test.
  const auto result = download("/game.zip");
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ASSERT_FALSE(result.has_value());
  // ETXTBSY gets the blank-line layout and the list of possible causes.
  EXPECT_THAT(result.error(), StartsWith("Failed to create file `" + destination_.string() +
                                         "`.\n\nText file busy (os error 26)\n\nPossible causes:\n"));
}

// A disk that fills up: the process may write no file beyond 64 KiB while the download runs.
TEST_F(DownloadTest, ReportsAFailedWriteAndLeavesNothing) {
  server_->set_answer("/game.zip", Answer{.body = large_body()});
  // The current limits are saved so they can be put back.
  rlimit unlimited{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  rlimit small = unlimited;
  // Only the soft limit drops, to 64 KiB, so raising it back to the unchanged hard limit is
  // allowed.
  small.rlim_cur = 64 * 1024;
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignored, it makes
  // the write fail with EFBIG.
  const auto previous_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Limits and handler are restored before any assertion, so a failure cannot leave them in place
  // for later tests.
  const auto result = download("/game.zip");
  ::setrlimit(RLIMIT_FSIZE, &unlimited);
  ::signal(SIGXFSZ, previous_handler);

  // The exact text: a failed write gets no hint.
  EXPECT_EQ(result, fail("Error while writing to file.\nFile too large (os error 27)"));
  expect_nothing_left();
}

TEST_F(DownloadTest, CancelsAtTheFirstPieceAndRemovesTheFile) {
  server_->set_answer("/game.zip", Answer{.body = large_body()});
  // The flag is set before the download starts.
  cancel_ = true;
  EXPECT_EQ(download("/game.zip", &cancel_), fail("CANCELLED"));
  EXPECT_FALSE(fs::exists(destination_));
  // The flag is checked as the first piece arrives, before that piece is reported.
  EXPECT_THAT(progress_of(app_), IsEmpty());
}

// Without a single piece there is nothing to cancel: the empty answer is the failure.
TEST_F(DownloadTest, KeepsTheEmptyBodyFailureWhenCancelledEarly) {
  server_->set_answer("/game.zip", Answer{.body = ""});
  // The flag is already set, but with no piece to cancel the empty-body failure is returned.
  cancel_ = true;
  const std::string url = server_->url("/game.zip");
  EXPECT_EQ(download("/game.zip", &cancel_),
            fail("Downloaded 0 bytes from `" + url + "`. The file may not exist on the server."));
  expect_nothing_left();
}

// Sets the cancel flag as the first progress event goes out, as a player pressing cancel would.
class CancellingAppHandle : public testing::RecordingAppHandle {
 public:
  // Holds a reference, so the flag must outlive the handle.
  explicit CancellingAppHandle(std::atomic<bool>& cancel) : cancel_(cancel) {}
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    RecordingAppHandle::emit(event, payload);
    // The flag is set after recording, so the event that caused the cancel is kept, and progress
    // is never empty.
    cancel_ = true;
  }

 private:
  std::atomic<bool>& cancel_;
};

// Without a size, nothing but the player bounds a body that goes on at full speed.
TEST_F(DownloadTest, CancelsABodyThatHasStalledOrDoesNotEnd) {
  // One answer sends a piece and then stalls under a large declared length; the other streams
  // without end and without a length.
  for (const Answer& answer :
       {Answer{.body = "first piece", .framing = BodyFraming::stalled, .declared_length = 1 << 20},
        Answer{.framing = BodyFraming::endless}}) {
    // Reset each round, since the previous round's handle left the flag set.
    cancel_ = false;
    server_->set_answer("/game.zip", answer);
    CancellingAppHandle app(cancel_);
    // In the stalled case no further piece arrives, so the flag must be noticed while waiting.
    EXPECT_EQ(download_until_cancelled("/game.zip", &app), fail("CANCELLED"));
    expect_nothing_left();
    EXPECT_FALSE(progress_of(app).empty());
  }
}

TEST_F(DownloadTest, CancelsABodyThatNeverStarts) {
  // An empty body with a declared length: no piece ever arrives, so only a check made while
  // waiting can end the download.
  server_->set_answer("/game.zip",
                      Answer{.body = "", .framing = BodyFraming::stalled, .declared_length = 1 << 20});
  cancel_ = true;
  EXPECT_EQ(download_until_cancelled("/game.zip", &app_), fail("CANCELLED"));
  // Cancelled before any byte arrived, the destination must never have been created.
  EXPECT_FALSE(fs::exists(destination_));
  EXPECT_THAT(progress_of(app_), IsEmpty());
}

}  // namespace
}  // namespace korvash
