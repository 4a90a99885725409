/*
 * Drives KorvashProfile::patch_update against a loopback HTTP server that publishes an edition
 * manifest and its files, then checks the result, the game folder, the temporary folder, the
 * recorded progress events and the requests the server saw. The PatchTest fixture makes a fresh
 * game folder for each test and builds a new profile on every patch call over the same folders and
 * the same cancel flag, so a test sets cancel or picks an app handle before calling patch. The
 * parameterised suites reuse the fixture with quick transfer settings, so broken or stalled
 * answers fail fast. A separate raw server counts how many connections one run opens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "support/failing_answer.hpp"
#include "support/log_capture.hpp"
#include "support/loopback_http_server.hpp"
#include "support/progress_events.hpp"
#include "support/published_edition.hpp"
#include "support/quick_transfer_settings.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"
#include "utils/file_sha256.hpp"
#include "utils/progress_info.hpp"
#include "utils/transfer_settings.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::BodyFraming;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::progress_of;
using testing::PublishedFile;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

// The error code is swallowed and a missing folder yields an empty list, so a test can assert an
// empty temporary folder whether or not the run ever created it.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    names.push_back(entry.path().filename().string());
  return names;
}

// Runs a callback at the first download event, the moment a body is on its way.
class AppHandleActingOnDownload : public testing::RecordingAppHandle {
 public:
  explicit AppHandleActingOnDownload(std::function<void()> act) : act_(std::move(act)) {}
  // Records the event first so the test still sees it, then runs the callback once. The exchange
  // returns false only for the first downloading event, so later events or concurrent emits never
  // run it a second time.
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    RecordingAppHandle::emit(event, payload);
    if (payload.at("state") == "downloading" && !acted_.exchange(true)) act_();
  }

 private:
  std::function<void()> act_;
  std::atomic<bool> acted_ = false;
};

class PatchTest : public ::testing::Test {
 protected:
  // Only the game folder is created, so the profile sees an installed game and
  // NeedsAnInstalledGame must remove it. The temporary folder is left for the run to create.
  PatchTest() { fs::create_directories(game); }

  // Publishes under the same /lr1/x86_64 prefix that manifest_url and file_url build on, and
  // returns the URL that is handed to patch.
  std::string publish(const std::vector<PublishedFile>& files) {
    return testing::publish_edition(server, "/lr1/x86_64", files);
  }
  // A new profile per call means nothing carries over between two patch calls in one test except
  // the folders on disk and the cancel flag.
  Result<PatchResult> patch(const std::string& manifest_url, AppHandle& handle) {
    return KorvashProfile(game, temp).patch_update(handle, manifest_url, cancel);
  }
  Result<PatchResult> patch(const std::string& manifest_url) { return patch(manifest_url, app); }

  // The paths of the files the server was asked for, the manifest left out.
  std::vector<std::string> file_requests() const {
    std::vector<std::string> files;
    // Drops requests by their suffix, so every manifest request is left out, not only the
    // published one.
    for (const auto& request : server.requests()) {
      if (!request.ends_with("/manifest.json")) files.push_back(request);
    }
    return files;
  }
  std::string manifest_url() const { return server.url("/lr1/x86_64/manifest.json"); }
  // Joins the manifest path unescaped, which is how the tests build the URLs that appear in
  // expected error messages.
  std::string file_url(std::string_view path) const {
    return server.url("/lr1/x86_64/files/" + std::string(path));
  }

  testing::LoopbackHttpServer server;
  testing::TempFolder folder;
  fs::path game = folder / "Korvash CE";
  fs::path temp = folder / "Launcher" / "Temp";
  testing::RecordingAppHandle app;
  // Every profile gets this flag by reference. Setting it before patch stops the run after the
  // manifest; setting it from an app handle callback stops the run mid-download.
  std::atomic<bool> cancel = false;
};

// Every listed file already has its listed content, so the run only hashes. It sends two checking
// events (0 of 0, then 2 files) and requests no file. The older manifest.json is kept as it was,
// and no temporary folder is made.
TEST_F(PatchTest, MatchingInstallationIsOnlyChecked) {
  testing::write_file(game / "korvash.exe", "game");
  testing::write_file(game / "data" / "a.pak", "pak");
  testing::write_file(game / "manifest.json", "earlier record");
  const auto url = publish({{"korvash.exe", "game"}, {"data\\a.pak", "pak"}});

  EXPECT_EQ(patch(url), (PatchResult{}));
  EXPECT_THAT(progress_of(app), ElementsAre(ProgressInfo{ProgressState::checking, 0, 0},
                                            ProgressInfo{ProgressState::checking, 2, 0}));
  EXPECT_THAT(file_requests(), IsEmpty());
  EXPECT_EQ(testing::read_file(game / "manifest.json"), "earlier record");
  EXPECT_FALSE(fs::exists(temp));
}

// One file matches, one differs and one is missing under nested folders. The manifest mixes both
// separators: requests always use forward slashes, while repaired keeps the manifest's spelling.
TEST_F(PatchTest, FetchesMissingAndChangedFilesAndRecordsTheManifest) {
  testing::write_file(game / "korvash.exe", "game");
  testing::write_file(game / "data" / "changed.pak", "old content");
  // 700 KiB is 716800 bytes, enough for the body to arrive over several downloading events.
  const std::string big(700 * 1024, 'b');
  const std::vector<PublishedFile> files = {
      {"korvash.exe", "game"}, {"data/changed.pak", "new content"}, {"maps\\deep\\missing.dat", big}};
  const auto url = publish(files);

  const auto result = patch(url);
  ASSERT_TRUE(result) << result.error();
  EXPECT_THAT(result->repaired, UnorderedElementsAre("data/changed.pak", "maps\\deep\\missing.dat"));
  EXPECT_THAT(result->skipped, IsEmpty());
  EXPECT_EQ(testing::read_file(game / "data" / "changed.pak"), "new content");
  EXPECT_EQ(testing::read_file(game / "maps" / "deep" / "missing.dat"), big);
  EXPECT_EQ(testing::read_file(game / "manifest.json"), testing::manifest_text(files));
  EXPECT_THAT(file_requests(), UnorderedElementsAre("GET /lr1/x86_64/files/data/changed.pak",
                                                    "GET /lr1/x86_64/files/maps/deep/missing.dat"));
  EXPECT_THAT(files_in(temp), IsEmpty());

  const auto progress = progress_of(app);
  ASSERT_GT(progress.size(), 3u);
  EXPECT_EQ(progress[0], (ProgressInfo{ProgressState::checking, 0, 0}));
  EXPECT_EQ(progress[1], (ProgressInfo{ProgressState::checking, 3, 0}));
  // Only fetched bodies count toward the total: 716800 + 11 = 716811 bytes. The matching
  // korvash.exe adds nothing.
  const std::uint64_t total = big.size() + std::string("new content").size();
  std::uint64_t previous = 0;
  // Every event after the two checking ones is downloading, carries that total and has a strictly
  // rising current that ends exactly at the total.
  for (std::size_t i = 2; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i].state, ProgressState::downloading);
    EXPECT_EQ(progress[i].total, total);
    EXPECT_GT(progress[i].current, previous);
    previous = progress[i].current;
  }
  EXPECT_EQ(previous, total);
}

TEST_F(PatchTest, PathsSharingATemporaryNameAreBothPlaced) {
  // a/b.dat and a_b.dat differ only by '/' against '_', and a\c.dat uses the other separator. Each
  // must still end at its own place with its own content.
  const auto url = publish({{"a/b.dat", "in the folder"}, {"a_b.dat", "beside it"}, {"a\\c.dat", "third"}});

  const auto result = patch(url);
  ASSERT_TRUE(result) << result.error();
  EXPECT_THAT(result->repaired, UnorderedElementsAre("a/b.dat", "a_b.dat", "a\\c.dat"));
  EXPECT_EQ(testing::read_file(game / "a" / "b.dat"), "in the folder");
  EXPECT_EQ(testing::read_file(game / "a_b.dat"), "beside it");
  EXPECT_EQ(testing::read_file(game / "a" / "c.dat"), "third");
}

// A body longer than the manifest's size cannot be the listed file: it is skipped as a mismatch is, and
// a server that sends without end cannot fill the disk.
TEST_F(PatchTest, AFileLongerThanItsListedSizeIsSkippedWithoutReadingOn) {
  // The old content shows that a rejected download never replaces the installed file.
  testing::write_file(game / "endless.bin", "old");
  const std::string content(300 * 1024, 'x');
  // announced.bin declares its 300 KiB length and chunked.bin sends the same body without one;
  // both are listed at 10 bytes. endless.bin is listed at its content's 10 bytes, as the expected
  // log line shows, but is answered with a stream that never ends.
  const auto url = publish(
      {{"fine.txt", "fine"},
       {"announced.bin", content, std::nullopt, 10},
       {"chunked.bin", content, std::nullopt, 10, Answer{.body = content, .framing = BodyFraming::chunked}},
       {"endless.bin", "0123456789", std::nullopt, std::nullopt, Answer{.framing = BodyFraming::endless}}});

  testing::LogCapture log;
  const auto result = patch(url);
  const std::string diagnostics = log.text();
  ASSERT_TRUE(result) << result.error();
  EXPECT_THAT(result->repaired, ElementsAre("fine.txt"));
  EXPECT_THAT(result->skipped, UnorderedElementsAre("announced.bin", "chunked.bin", "endless.bin"));
  EXPECT_THAT(
      diagnostics,
      HasSubstr("[patch_update] `endless.bin` is larger than its listed size (10 bytes). Skipping.\n"));
  EXPECT_EQ(testing::read_file(game / "endless.bin"), "old");
  EXPECT_FALSE(fs::exists(game / "announced.bin"));
  EXPECT_FALSE(fs::exists(game / "chunked.bin"));
  EXPECT_THAT(files_in(temp), IsEmpty());
  EXPECT_TRUE(fs::exists(game / "manifest.json"));
  // Progress never passes its total, so bytes beyond a listed size are not counted.
  for (const auto& step : progress_of(app)) {
    if (step.state == ProgressState::downloading) {
      EXPECT_LE(step.current, step.total);
    }
  }
}

TEST_F(PatchTest, SkipsAFileTheServerDoesNotOffer) {
  const auto url = publish({{"one.txt", "1"},
                            {"gone.txt", "2", std::nullopt, std::nullopt, Answer{.status = 404}},
                            {"three.txt", "3"}});

  testing::LogCapture log;
  const auto result = patch(url);
  const std::string diagnostics = log.text();
  ASSERT_TRUE(result) << result.error();
  EXPECT_THAT(result->repaired, UnorderedElementsAre("one.txt", "three.txt"));
  EXPECT_THAT(result->skipped, ElementsAre("gone.txt"));
  // The skip line carries the code FILE_UNAVAILABLE, the status and the file's full URL.
  EXPECT_THAT(diagnostics, HasSubstr("[patch_update] Skipping `gone.txt` — file not available on server "
                                     "(FILE_UNAVAILABLE:404:" +
                                     file_url("gone.txt") + ")\n"));
  EXPECT_THAT(diagnostics, HasSubstr("[patch_update] Completed with 1 file(s) skipped: gone.txt\n"));
  EXPECT_EQ(testing::read_file(game / "one.txt"), "1");
  EXPECT_EQ(testing::read_file(game / "three.txt"), "3");
  EXPECT_FALSE(fs::exists(game / "gone.txt"));
  EXPECT_TRUE(fs::exists(game / "manifest.json"));
  EXPECT_THAT(files_in(temp), IsEmpty());
}

// A 500, unlike a 404, fails the whole run with the status and URL. No manifest.json is written
// and the file is not created.
TEST_F(PatchTest, ServerErrorEndsTheRun) {
  const auto url =
      publish({{"broken.txt", "x", std::nullopt, std::nullopt, Answer{.status = 500, .body = "oops"}}});

  EXPECT_EQ(patch(url), fail("Download failed with HTTP 500 for `" + file_url("broken.txt") + "`."));
  EXPECT_FALSE(fs::exists(game / "manifest.json"));
  EXPECT_FALSE(fs::exists(game / "broken.txt"));
}

class PatchFileFailureTest : public PatchTest, public ::testing::WithParamInterface<testing::FailingAnswer> {
 protected:
  // Shortened timeouts are held for each test's lifetime, so stalled answers fail within the test
  // rather than after the usual limits.
  ScopedTransferSettings quick = ScopedTransferSettings(testing::quick_transfer_settings());
};

// A file that breaks off or stalls ends the run, and nothing of it stays in the temporary folder.
TEST_P(PatchFileFailureTest, EndsTheRunAndLeavesNoTemporaryFile) {
  const Answer& answer = GetParam().answer;
  testing::write_file(game / "file.bin", "old");
  // The answer's declared length doubles as the listed size, so cut_short's 4 bytes fall short of
  // the 100 that both the header and the manifest announce.
  const auto url = publish({{"file.bin", "whole", std::nullopt, answer.declared_length, answer}});
  const auto result = patch(url);
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error(), StartsWith(testing::with_url(GetParam().message, file_url("file.bin"))));
  EXPECT_THAT(files_in(temp), IsEmpty());
  // A download that fails partway leaves the installed file untouched.
  EXPECT_EQ(testing::read_file(game / "file.bin"), "old");
  EXPECT_FALSE(fs::exists(game / "manifest.json"));
}

// cut_short sends 4 of 100 declared bytes and closes, silent never answers, and stalled sends part
// of its body and stops. with_url fills the {url} placeholder with the file's URL.
INSTANTIATE_TEST_SUITE_P(
    Answers, PatchFileFailureTest,
    ::testing::Values(
        testing::FailingAnswer{
            "cut_short", Answer{.body = "part", .framing = BodyFraming::cut_short, .declared_length = 100},
            "Streaming error.\n"},
        testing::FailingAnswer{
            "silent", Answer{.framing = BodyFraming::silent},
            "Failed to download `{url}`.\nThe server stopped answering.\nOperation too slow."},
        testing::FailingAnswer{
            "stalled", Answer{.body = "part", .framing = BodyFraming::stalled, .declared_length = 100},
            "Streaming error.\nThe server stopped answering.\nOperation too slow."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(PatchTest, DownloadWithTheWrongDigestIsSkippedAndTheOldFileKept) {
  testing::write_file(game / "a.txt", "old");
  // The server sends "tampered" where the manifest holds the digest of "expected". The file is
  // skipped and the run still succeeds, with empty repaired and a.txt in skipped.
  const auto url = publish({{"a.txt", "expected", std::nullopt, std::nullopt, Answer{.body = "tampered"}}});

  testing::LogCapture log;
  const auto result = patch(url);
  const std::string diagnostics = log.text();
  EXPECT_EQ(result, (PatchResult{{}, {"a.txt"}}));
  // The log names both hex digests so the mismatch can be traced.
  EXPECT_THAT(diagnostics, HasSubstr("[patch_update] Hash mismatch for `a.txt` (expected " +
                                     testing::sha256_hex("expected") + ", got " +
                                     testing::sha256_hex("tampered") + "). Skipping.\n"));
  EXPECT_EQ(testing::read_file(game / "a.txt"), "old");
  EXPECT_THAT(files_in(temp), IsEmpty());
}

// A file is checked and placed beside the next download; its failure still ends the run once that
// download is in, before anything is done with it.
TEST_F(PatchTest, AFileThatCannotBePlacedEndsTheRun) {
  testing::write_file(game / "a.txt", "old a");
  testing::write_file(game / "b.txt", "old b");
  const auto url = publish({{"a.txt", "new a"}, {"b.txt", "new b"}});
  // Once the files are compared, a folder takes the place of a.txt.
  AppHandleActingOnDownload blocking([&] {
    fs::remove(game / "a.txt");
    testing::write_file(game / "a.txt" / "inside.txt", "in the way");
  });

  // The handle swaps a.txt for a folder at the first downloading event, after the comparison has
  // already marked both files for download.
  const auto result = patch(url, blocking);
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error(), StartsWith("Failed to copy `a.txt` into place.\n"));
  // The files come in the manifest's order: b.txt is placed only when it came first.
  const bool b_first = file_requests().front().ends_with("/b.txt");
  EXPECT_EQ(testing::read_file(game / "b.txt"), b_first ? "new b" : "old b");
  EXPECT_FALSE(fs::exists(game / "manifest.json"));
}

TEST_F(PatchTest, RefusedPathsComeFirstUnderSkippedAndAreNeverFetched) {
  testing::write_file(folder / "outside.txt", "player's");
  // ../outside.txt would land in the parent of the game folder, so it is refused without a
  // request. gone.txt is skipped only after its 410 answer.
  const auto url = publish(
      {{"../outside.txt", "evil"}, {"gone.txt", "2", std::nullopt, std::nullopt, Answer{.status = 410}}});

  testing::LogCapture log;
  const auto result = patch(url);
  const std::string diagnostics = log.text();
  // The refused path comes before the fetched skip in skipped and in the log line, whatever order
  // the downloads finish in.
  EXPECT_EQ(result, (PatchResult{{}, {"../outside.txt", "gone.txt"}}));
  EXPECT_THAT(diagnostics, HasSubstr("Completed with 2 file(s) skipped: ../outside.txt, gone.txt\n"));
  EXPECT_THAT(file_requests(), ElementsAre("GET /lr1/x86_64/files/gone.txt"));
  EXPECT_EQ(testing::read_file(folder / "outside.txt"), "player's");
}

TEST_F(PatchTest, CancelDuringASlowBodyRemovesTheTemporaryFile) {
  // The manifest lists a file of 1 << 30 = 1073741824 bytes. The server declares that length,
  // sends 4096 bytes and then stalls, so the body never completes on its own.
  server.set_answer("/slow/manifest.json",
                    Answer{.body = testing::manifest_text({{"big.bin", "whatever", std::nullopt, 1 << 30}})});
  server.set_answer(
      "/slow/files/big.bin",
      Answer{.body = std::string(4096, 'x'), .framing = BodyFraming::stalled, .declared_length = 1 << 30});
  // Setting the flag at the first downloading event cancels while the body is still arriving. The
  // run must end with CANCELLED and remove its partial temporary file.
  AppHandleActingOnDownload cancelling([this] { cancel = true; });

  EXPECT_EQ(patch(server.url("/slow/manifest.json"), cancelling), fail("CANCELLED"));
  EXPECT_THAT(files_in(temp), IsEmpty());
  EXPECT_FALSE(fs::exists(game / "big.bin"));
  EXPECT_FALSE(fs::exists(game / "manifest.json"));
}

// With cancel already set, the manifest is still fetched and one checking event at 0 of 0 is sent.
// The run then stops before any hashing or file request.
TEST_F(PatchTest, CancelBeforeTheComparisonStopsAfterTheManifest) {
  cancel = true;
  const auto url = publish({{"a.txt", "a"}});

  EXPECT_EQ(patch(url), fail("CANCELLED"));
  EXPECT_THAT(progress_of(app), ElementsAre(ProgressInfo{ProgressState::checking, 0, 0}));
  EXPECT_THAT(file_requests(), IsEmpty());
}

TEST_F(PatchTest, FolderAtAListedPathFailsTheDigest) {
  fs::create_directories(game / "data.pak");
  const auto url = publish({{"data.pak", "pak"}});

  // The test computes the error file_sha256 gives for a folder, so it can expect exactly that text
  // from the run without spelling it.
  const auto expected = file_sha256(game / "data.pak");
  ASSERT_FALSE(expected);
  EXPECT_EQ(patch(url), fail(expected.error()));
}

TEST_F(PatchTest, FailsBeforeAnyFileWithTheManifestsFault) {
  server.set_answer("/gone/manifest.json", Answer{.status = 404});
  server.set_answer("/bad/manifest.json", Answer{.body = R"({"files":{}})"});
  const std::string gone = server.url("/gone/manifest.json");
  const std::string bad = server.url("/bad/manifest.json");

  EXPECT_EQ(patch(gone), fail("Manifest download failed with HTTP 404 for `" + gone + "`."));
  EXPECT_EQ(patch(bad), fail("Failed to parse manifest JSON.\nmissing field `version` at line 1 column 12"));
  // Nothing is expected to listen on port 1 of the loopback address, so the fetch fails before any
  // HTTP answer and only the message's start is checked.
  const auto unreachable = patch("http://127.0.0.1:1/manifest.json");
  ASSERT_FALSE(unreachable);
  EXPECT_THAT(unreachable.error(),
              StartsWith("Failed to fetch manifest from `http://127.0.0.1:1/manifest.json`.\n"));
}

class PatchManifestFailureTest : public PatchTest,
                                 public ::testing::WithParamInterface<testing::FailingAnswer> {
 protected:
  ScopedTransferSettings quick = ScopedTransferSettings(testing::quick_transfer_settings());
};

TEST_P(PatchManifestFailureTest, EndsTheRunBeforeAnyFile) {
  // The manifest path sits outside /lr1/x86_64 and is answered with each failing answer from
  // unending_text_answers, built from the two message templates below.
  server.set_answer("/lr1/manifest.json", GetParam().answer);
  const std::string url = server.url("/lr1/manifest.json");
  const auto result = patch(url);
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error(), StartsWith(testing::with_url(GetParam().message, url)));
  // A failed manifest ends the run before any file is requested.
  EXPECT_THAT(file_requests(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, PatchManifestFailureTest,
                         ::testing::ValuesIn(testing::unending_text_answers(
                             "Failed to fetch manifest from `{url}`.", "Failed to read manifest response.")),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Without the game folder the run fails at once: no progress event is sent and not even the
// manifest is requested.
TEST_F(PatchTest, NeedsAnInstalledGame) {
  fs::remove_all(game);
  EXPECT_EQ(patch(publish({{"a.txt", "a"}})), fail("Game is not installed. Use a full install instead."));
  EXPECT_THAT(progress_of(app), IsEmpty());
  EXPECT_THAT(server.requests(), IsEmpty());
}

// Records the client port of every request, so a test can tell how many connections a run opened.
class ConnectionCountingServer {
 public:
  explicit ConnectionCountingServer(std::vector<PublishedFile> files) : files_(std::move(files)) {
    // A cap of 100 requests per connection keeps the server from closing the kept-alive connection
    // within the six requests of this run.
    server_.set_keep_alive_max_count(100);
    // Handlers run on the server's worker threads, hence the mutex. Each distinct client port is a
    // distinct connection. Paths that match no file get no content set.
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        ports_.insert(request.remote_port);
      }
      if (request.path == "/manifest.json") {
        response.set_content(testing::manifest_text(files_), "application/json");
        return;
      }
      for (const auto& file : files_) {
        if (request.path == "/files/" + file.path)
          response.set_content(file.content, "application/octet-stream");
      }
    });
    // Binds to a free loopback port before listening on its own thread. The constructor spins
    // until the server is running, so the first request cannot arrive before the listener.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop must come before join, because listen_after_bind blocks the thread until the server
  // stops.
  ~ConnectionCountingServer() {
    server_.stop();
    thread_.join();
  }
  std::string manifest_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/manifest.json"; }
  std::size_t connections() const {
    std::lock_guard lock(mutex_);
    return ports_.size();
  }

 private:
  std::vector<PublishedFile> files_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::set<int> ports_;
};

TEST_F(PatchTest, OneConnectionServesTheManifestAndEveryFile) {
  std::vector<PublishedFile> files;
  // Five files of 1000 to 1004 bytes each.
  for (int i = 0; i < 5; ++i) files.push_back({"file" + std::to_string(i), std::string(1000 + i, 'f')});
  ConnectionCountingServer counting(files);

  const auto result = patch(counting.manifest_url());
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->repaired.size(), 5u);
  // A single client port means the manifest and all five files travelled over one kept-alive
  // connection.
  EXPECT_EQ(counting.connections(), 1u);
}

}  // namespace
}  // namespace korvash::k7
