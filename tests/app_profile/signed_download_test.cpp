/*
 * Runs installs through InstallTest with real signatures. SetUp makes a key pair with the minisign
 * program, signs two archives and an installer, and serves each file with its .minisig beside a
 * garbled signature. Tests hand install a signature URL and check that only a matching signature
 * lets an archive be unpacked or an installer run. Bad signatures and unreadable keys each fail
 * with their own message, and an empty key refuses a signed download before any request.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "install_test_fixture.hpp"
#include "support/archive_builder.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using ::testing::StartsWith;
using testing::write_file;

// Downloads signed by the minisign program itself, with the launcher's key set for the test.
class SignedDownloadTest : public InstallTest {
 protected:
  void SetUp() override {
    // -G makes a key pair and -W leaves the secret key without a password, so signing needs no
    // prompt.
    const auto made = testing::run_program({"minisign", "-G", "-W", "-p", (folder / "key.pub").string(), "-s",
                                            (folder / "key.secret").string()});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    public_key = read_file(folder / "key.pub");

    // The two archives hold different korvash.exe bytes, so a signature of one cannot verify the
    // other.
    testing::write_tar(folder / "KorvashCE.tar.gz", {testing::file_entry("korvash.exe", "MZ game")});
    testing::write_tar(folder / "Other.tar.gz", {testing::file_entry("korvash.exe", "MZ other")});
    write_file(folder / "KorvashCEInstall.exe", kInstallerBytes);
    for (const char* name : {"KorvashCE.tar.gz", "Other.tar.gz", "KorvashCEInstall.exe"}) {
      // Signing writes name.minisig beside the file, and both are then served under the same
      // names.
      const auto signed_file = testing::run_program(
          {"minisign", "-S", "-s", (folder / "key.secret").string(), "-m", (folder / name).string()});
      ASSERT_EQ(signed_file.exit_code, 0) << signed_file.output;
      serve(std::string("/") + name, read_file(folder / name));
      serve(std::string("/") + name + ".minisig", read_file(folder / (std::string(name) + ".minisig")));
    }
    serve("/garbled.minisig", "untrusted comment: nothing\nnot base64\n");
    // A file from the earlier install, used to prove that a refused download removes nothing.
    write_file(install_path / "stale.txt", "from before");
  }
};

TEST_F(SignedDownloadTest, InstallsAnArchiveWhoseSignatureHolds) {
  ASSERT_EQ(install("/KorvashCE.tar.gz", {server.url("/KorvashCE.tar.gz.minisig")}), Result<>());

  EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ game");
  EXPECT_TRUE(fs::is_empty(temp));
  // The signature's download sends no events of its own.
  expect_downloaded_then_installing(fs::file_size(folder / "KorvashCE.tar.gz"));
}

TEST_F(SignedDownloadTest, RefusesAnArchiveWhoseSignatureDoesNotHold) {
  // Three failures: a valid signature of another file, a signature that cannot be parsed and a
  // missing one. Only the first message is exact; for the other two only the start is checked.
  EXPECT_EQ(install("/KorvashCE.tar.gz", {server.url("/Other.tar.gz.minisig")}),
            fail("Failed to verify downloaded file! Try reinstalling."));
  EXPECT_THAT(install("/KorvashCE.tar.gz", {server.url("/garbled.minisig")}).error(),
              StartsWith("Invalid signature file! Try reinstalling.\n"));
  EXPECT_THAT(install("/KorvashCE.tar.gz", {server.url("/none.minisig")}).error(),
              StartsWith("Download failed with HTTP status 404"));

  EXPECT_EQ(read_file(install_path / "stale.txt"), "from before");
  // None of the refused downloads ever reached the installing step.
  EXPECT_THAT(app.payloads("progress_info"), ::testing::Not(::testing::Contains(kInstalling)));
}

TEST_F(SignedDownloadTest, RefusesAKeyThatCannotBeRead) {
  // The header line is present, but the key body is not one that can be parsed.
  public_key = "untrusted comment: not a key\nAAAA\n";

  EXPECT_THAT(install("/KorvashCE.tar.gz", {server.url("/KorvashCE.tar.gz.minisig")}).error(),
              StartsWith("Failed to parse public key.\n"));
}

// A launcher built without a key cannot check a signature, so a signed download is refused before
// anything is fetched or removed, archive and installer alike.
TEST_F(SignedDownloadTest, WithoutAKeyASignedDownloadIsRefused) {
  public_key.clear();
  write_file(install_path / "korvash.exe", "MZ older");
  const auto before = server.requests().size();

  for (const char* name : {"/KorvashCE.tar.gz", "/KorvashCEInstall.exe"}) {
    EXPECT_EQ(install(name, {server.url(std::string(name) + ".minisig")}),
              fail("This download comes with a signature, but this launcher was built without the public key "
                   "that checks it, so nothing was installed.\nUse a launcher build that carries the key."))
        << name;
  }
  // The request count is unchanged, so neither the file nor its signature was fetched.
  EXPECT_EQ(server.requests().size(), before);
  EXPECT_TRUE(launcher.elevated_runs().empty());
  EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ older");
  EXPECT_EQ(read_file(install_path / "stale.txt"), "from before");
}

TEST_F(SignedDownloadTest, AnInstallerRunsOnlyWhenItsSignatureHolds) {
  // An installer checked against another file's signature never runs elevated. With its own
  // signature it runs exactly once.
  EXPECT_EQ(install("/KorvashCEInstall.exe", {server.url("/Other.tar.gz.minisig")}),
            fail("Failed to verify downloaded file! Try reinstalling."));
  EXPECT_TRUE(launcher.elevated_runs().empty());

  ASSERT_EQ(install("/KorvashCEInstall.exe", {server.url("/KorvashCEInstall.exe.minisig")}), Result<>());
  EXPECT_EQ(launcher.elevated_runs().size(), 1u);
}

}  // namespace
}  // namespace korvash::k7
