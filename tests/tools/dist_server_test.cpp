/*
 * Runs the dist server program as a child process against temporary folders: publish builds a tree
 * from a game folder, serve exposes that tree over loopback, and an httplib client reads it back
 * the way the launcher would. The fixture first fills the game folder and makes a minisign key
 * pair. Each test then publishes, in some cases serves, and compares what comes back with the
 * files it wrote. The manifest, signatures and archives are checked with the project's own parser,
 * verifier and extractor, and command-line refusals go through a shared helper.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <map>
#include <string>

#include "app_profile/manifest.hpp"
#include "support/child_process.hpp"
#include "support/command_line_answers.hpp"
#include "support/temp_folder.hpp"
#include "utils/archive/archive_extraction.hpp"
#include "utils/file_handle.hpp"
#include "utils/file_sha256.hpp"
#include "utils/minisign.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::read_file;
using testing::run_program;
using ::testing::StartsWith;
using testing::write_file;

// Game folder contents: a nested path, a 300,000-byte file, an empty file and a name with a space.
// The tests compare served and extracted files against this map.
const std::map<std::string, std::string> game_files = {
    {"korvash.exe", "MZ the game"},
    {"data/maps/first.map", std::string(300'000, 'm')},
    {"data/empty.dat", ""},
    {"with space.txt", "spaced"},
};

// A published tree served by the program, read over loopback as the launcher reads it.
class DistServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, content] : game_files) write_file(game_ / name, content);
    // A stale manifest.json sits in the game folder. The first test expects the manifest to list
    // exactly the entries above and the archives to carry the served manifest, so this file must
    // be replaced rather than published.
    write_file(game_ / "manifest.json", "{\"stale\": true}");
    // Writes key.pub and key.sec into the temp folder; -W leaves the secret key without a
    // password.
    const auto key = run_program(
        {"minisign", "-G", "-W", "-p", (folder_ / "key.pub").string(), "-s", (folder_ / "key.sec").string()});
    ASSERT_EQ(key.exit_code, 0) << key.output;
  }

  // Every publish targets profile beta. extra holds options such as --sign-key, --change-log or
  // --no-archives, appended after the fixed ones.
  testing::ProgramRun publish(const std::string& version, std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {KORVASH_DIST_SERVER, "publish", game_.string(), tree_.string(),
                                          "--profile",         "beta",    "--version",    version};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run_program(arguments);
  }

  testing::TempFolder folder_;
  fs::path game_ = folder_ / "game";
  fs::path tree_ = folder_ / "tree";
};

// Returns the body of a GET and records a failure when the request fails or the status differs.
// With no response it returns an empty string, so callers that compare bodies fail instead of
// dereferencing an empty result. Callers passing 404 ignore the body and rely only on the status
// check.
std::string get(httplib::Client& client, const std::string& path, int expected_status = 200) {
  const auto response = client.Get(path.c_str());
  EXPECT_TRUE(response) << path;
  if (!response) return {};
  EXPECT_EQ(response->status, expected_status) << path;
  return response->body;
}

TEST_F(DistServerTest, PublishedEditionIsServedAtTheLauncherAddresses) {
  const auto published = publish("1.2.3", {"--sign-key", (folder_ / "key.sec").string(), "--change-log",
                                           (game_ / "with space.txt").string()});
  ASSERT_EQ(published.exit_code, 0) << published.output;

  testing::ChildProcess server({KORVASH_DIST_SERVER, "serve", tree_.string()});
  ASSERT_TRUE(server.started());
  // The server's first output line is its base address, and the client is built from it, so no
  // port is fixed in the test.
  const auto base = server.read_line();
  ASSERT_THAT(base, StartsWith("http://127.0.0.1:"));
  httplib::Client client(base);

  // The same edition answers under both the wb6/i686 and lr1/x86_64 prefixes. version.txt gains a
  // trailing newline, while the change log is served byte for byte from the --change-log file.
  EXPECT_EQ(get(client, "/wb6/i686/beta/version.txt"), "1.2.3\n");
  EXPECT_EQ(get(client, "/lr1/x86_64/beta/change_log.txt"), "spaced");

  const auto manifest_text = get(client, "/lr1/x86_64/beta/manifest.json");
  const auto manifest = parse_manifest(manifest_text);
  ASSERT_TRUE(manifest.has_value()) << manifest.error();
  EXPECT_EQ(manifest->version, "1.2.3");
  // Equal counts rule out extra entries, so the stale manifest.json from SetUp is not listed among
  // the files.
  ASSERT_EQ(manifest->files.size(), game_files.size());
  for (const auto& [name, content] : game_files) {
    ASSERT_TRUE(manifest->files.contains(name)) << name;
    // Each entry holds the file's SHA-256 and byte size, for example 300,000 for first.map and 0
    // for empty.dat.
    EXPECT_EQ(manifest->files.at(name), (ManifestFile{*file_sha256(game_ / name), content.size()})) << name;
  }
  EXPECT_EQ(get(client, "/lr1/x86_64/beta/files/data/maps/first.map"), game_files.at("data/maps/first.map"));
  // The space in the name is sent as %20 and must be decoded by the server.
  EXPECT_EQ(get(client, "/lr1/x86_64/beta/files/with%20space.txt"), "spaced");

  // A HEAD on an archive must carry Last-Modified in HTTP date form, which ends in GMT.
  const auto head = client.Head("/lr1/x86_64/beta/KorvashCE.tar.gz");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_THAT(head->get_header_value("Last-Modified"), HasSubstr(" GMT"));

  const auto key = minisign::parse_public_key(read_file(folder_ / "key.pub"));
  ASSERT_TRUE(key.has_value());
  // Each archive takes the launcher's path: download it, fetch its .minisig, verify it with the
  // public key, then extract it and compare every game file.
  for (const std::string archive : {"KorvashCE.tar.gz", "KorvashCE.zip"}) {
    const auto downloaded = folder_ / archive;
    write_file(downloaded, get(client, "/lr1/x86_64/beta/" + archive));
    const auto signature = minisign::parse_signature(get(client, "/lr1/x86_64/beta/" + archive + ".minisig"));
    ASSERT_TRUE(signature.has_value()) << signature.error();
    auto file = open_file_for_read(downloaded);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(minisign::verify_file(*key, *signature, file->get()), Result<>()) << archive;

    const auto installed = folder_ / ("installed-" + archive);
    fs::create_directories(installed);
    ASSERT_EQ(extract_archive(downloaded, installed), Result<>()) << archive;
    for (const auto& [name, content] : game_files) EXPECT_EQ(read_file(installed / name), content) << name;
    // The manifest inside each archive must be byte-identical to the served one, not the stale
    // file from the game folder.
    EXPECT_EQ(read_file(installed / "manifest.json"), manifest_text) << archive;
  }

  get(client, "/lr1/x86_64/beta/files/missing.txt", 404);
  get(client, "/lr1/x86_64/.beta.publishing/manifest.json", 404);
  get(client, "/lr1/x86_64/beta/files/%2E%2E/manifest.json", 404);
}

// A game file named outside ASCII is archived under its name.
TEST_F(DistServerTest, NamesOutsideAsciiGoIntoTheArchive) {
  // The name holds letters outside ASCII and a space, under a subfolder. The archive is read
  // straight from the tree, with no server.
  const std::string name = "textures/Grüße aus Þórsmörk.txt";
  write_file(game_ / name, "named outside ASCII");
  const auto published = publish("1.0.0");
  ASSERT_EQ(published.exit_code, 0) << published.output;

  const auto installed = folder_ / "installed";
  fs::create_directories(installed);
  ASSERT_EQ(extract_archive(tree_ / "lr1/x86_64/beta/KorvashCE.tar.gz", installed), Result<>());
  EXPECT_EQ(read_file(installed / name), "named outside ASCII");
}

TEST_F(DistServerTest, RepublishingReplacesTheEditionWhole) {
  // Both runs skip archives, so after the second run the archive address must answer 404 as well.
  ASSERT_EQ(publish("1.0.0", {"--no-archives"}).exit_code, 0);
  // Removing a file between the runs shows whether the second publish replaces the edition or
  // merges into it.
  fs::remove(game_ / "with space.txt");
  ASSERT_EQ(publish("1.0.1", {"--no-archives"}).exit_code, 0);

  testing::ChildProcess server({KORVASH_DIST_SERVER, "serve", tree_.string(), "--port", "0"});
  httplib::Client client(server.read_line());
  EXPECT_EQ(get(client, "/wb6/i686/beta/version.txt"), "1.0.1\n");
  EXPECT_FALSE(
      parse_manifest(get(client, "/lr1/x86_64/beta/manifest.json"))->files.contains("with space.txt"));
  get(client, "/lr1/x86_64/beta/files/with%20space.txt", 404);
  get(client, "/lr1/x86_64/beta/KorvashCE.tar.gz", 404);
  // Collects the names directly under lr1/x86_64 in directory order. With one expected entry, that
  // order cannot matter.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tree_ / "lr1/x86_64"))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"beta"}) << "nothing of the earlier edition or the build stays";
}

// Each case pairs arguments with the refusal text expected for them. The cases are a non-loopback
// bind, an unknown profile, a missing version, a tree inside the game folder, a port above 65535
// and an unknown option.
TEST_F(DistServerTest, CommandLineMistakesAreRefusedWithTheUsageHint) {
  const std::vector<testing::RefusedCommandLine> cases = {
      {{"serve", tree_.string(), "--bind", "0.0.0.0"},
       "Refusing to listen on `0.0.0.0`: this server listens on 127.0.0.1 only."},
      {{"publish", game_.string(), tree_.string(), "--profile", "stable", "--version", "1"},
       "publish needs --profile latest, beta or legacy."},
      {{"publish", game_.string(), tree_.string(), "--profile", "beta"},
       "publish needs --version with a one-line UTF-8 text."},
      {{"publish", game_.string(), (game_ / "tree").string(), "--profile", "beta", "--version", "1"},
       "The tree must not lie inside the game folder, or it would publish itself."},
      {{"serve", tree_.string(), "--port", "70000"}, "`70000` is not a port number (0 to 65535)."},
      {{"serve", tree_.string(), "--colour"}, "Unknown option `--colour`."},
  };
  fs::create_directories(tree_);
  // The last argument is the usage line expected alongside each refusal, as the test name says.
  testing::expect_command_line_answers(KORVASH_DIST_SERVER, cases,
                                       "korvash-dist-server serve <tree> [--port <number>]");
}

}  // namespace
}  // namespace korvash
