/*
 * Tests the k7 profile's verify_files, which fetches the published manifest and answers whether
 * any listed file is missing from the game folder, true meaning a repair is needed. A table of
 * cases lays out files and folders on disk and publishes a list on the loopback server. Each case
 * also checks the single progress event sent to the recording app handle and the single manifest
 * request. Further tests cover the error texts for a failed download, an unparsable body and no
 * connection, and show that a missing game folder stops everything before the server is asked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "support/loopback_http_server.hpp"
#include "support/published_edition.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"
#include "utils/progress_info.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using ::testing::IsEmpty;
using testing::PublishedFile;
using ::testing::StartsWith;

class VerifyTest : public ::testing::Test {
 protected:
  // Without this folder verify_files fails with "Game is not installed.", as the last test shows.
  VerifyTest() { fs::create_directories(game); }

  Result<bool> verify(const std::string& manifest_url) {
    return KorvashProfile(game, folder / "Temp").verify_files(app, manifest_url);
  }
  std::string publish(const std::vector<PublishedFile>& files) {
    return testing::publish_edition(server, "/lr1/x86_64", files);
  }

  testing::LoopbackHttpServer server;
  testing::TempFolder folder;
  fs::path game = folder / "Korvash CE";
  testing::RecordingAppHandle app;
};

struct VerifyCase {
  const char* name;
  std::vector<std::string> on_disk;  // a trailing slash makes a folder
  std::vector<std::string> listed;
  // True when at least one listed path is absent, which is the value verify_files must return.
  bool needs_repair;

  // GoogleTest uses this to print the case by its name in failure messages.
  friend void PrintTo(const VerifyCase& c, std::ostream* out) { *out << c.name; }
};

class VerifyCaseTest : public VerifyTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyCaseTest, TellsWhetherAListedFileIsMissing) {
  for (const auto& entry : GetParam().on_disk) {
    if (entry.ends_with('/')) {
      fs::create_directories(game / entry);
    } else {
      // The content differs from the published one, because only presence is checked, never
      // content.
      testing::write_file(game / entry, "not what the manifest says");
    }
  }
  std::vector<PublishedFile> files;
  for (const auto& path : GetParam().listed) files.push_back({path, "listed content"});

  EXPECT_EQ(verify(publish(files)), GetParam().needs_repair);
  // Exactly one progress event is sent, in the verifying state with both counts at zero, whatever
  // the number of files.
  EXPECT_THAT(app.payloads("progress_info"),
              ::testing::ElementsAre(nlohmann::json(ProgressInfo{ProgressState::verifying, 0, 0})));
  EXPECT_THAT(server.requests(), ::testing::ElementsAre("GET /lr1/x86_64/manifest.json"));
}

// A backslash in a listed path matches the slash path on disk, and a folder at a listed path
// counts as present. A path leading out of the game folder or an absolute drive path is skipped
// rather than reported missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyCaseTest,
    ::testing::Values(
        VerifyCase{"EmptyManifest", {"korvash.exe"}, {}, false},
        VerifyCase{"AllPresentWhateverTheirContent",
                   {"korvash.exe", "data/a.pak"},
                   {"korvash.exe", "data\\a.pak"},
                   false},
        VerifyCase{"FolderInPlaceOfAFile", {"data/a.pak/"}, {"data/a.pak"}, false},
        VerifyCase{"OneOfSeveralMissing", {"korvash.exe"}, {"korvash.exe", "maps/x.dat", "y.dat"}, true},
        VerifyCase{"RefusedPathsAreNotTested",
                   {"korvash.exe"},
                   {"korvash.exe", "../elsewhere.txt", "C:\\Windows\\x.dll"},
                   false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(VerifyTest, FailsWithTheManifestsFault) {
  server.set_answer("/gone/manifest.json", Answer{.status = 500});
  // "[]" is valid JSON but not an object, and it still fails as a parse error.
  server.set_answer("/bad/manifest.json", Answer{.body = "[]"});

  EXPECT_EQ(verify(server.url("/gone/manifest.json")), fail("Manifest download failed with HTTP 500."));
  const auto bad = verify(server.url("/bad/manifest.json"));
  ASSERT_FALSE(bad);
  // After the newline the message continues with the parser's own detail, hence StartsWith.
  EXPECT_THAT(bad.error(), StartsWith("Failed to parse manifest JSON.\n"));
  const auto unreachable = verify("http://127.0.0.1:1/manifest.json");
  ASSERT_FALSE(unreachable);
  EXPECT_THAT(unreachable.error(), StartsWith("Failed to fetch manifest.\n"));
}

TEST_F(VerifyTest, NeedsAnInstalledGameBeforeAskingTheServer) {
  fs::remove_all(game);
  EXPECT_EQ(verify(publish({{"a.txt", "a"}})), fail("Game is not installed."));
  // No event at all is sent, not even the verifying progress event.
  EXPECT_THAT(app.events(), IsEmpty());
  EXPECT_THAT(server.requests(), IsEmpty());
}

}  // namespace
}  // namespace korvash::k7
