/*
 * Tests KorvashProfile::download_and_install end to end. A loopback HTTP server serves installers,
 * archives and minisign signatures. FakeProcessLauncher stands in for elevated runs and registry
 * queries, and RecordingAppHandle captures progress_info events. InstallTest builds a new profile
 * for each install call from its fields, so a test sets the launcher, cancel, public_key or
 * default folder before calling install. The cases cover the silent and legacy installers, checks
 * on downloaded executables, what of an earlier installation is deleted and when, archive installs
 * with the folder safeguard, and signature checking with keys made by minisign.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "base/windows_command_line.hpp"
#include "platform/executable_path.hpp"
#include "support/archive_builder.hpp"
#include "support/child_process.hpp"
#include "support/fake_process_launcher.hpp"
#include "support/loopback_http_server.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using platform::ElevatedRunResult;
using ::testing::HasSubstr;
using testing::read_file;
using ::testing::StartsWith;
using testing::write_file;

// The start of a Windows program, and enough after it to come in several pieces.
const std::string kInstallerBytes = "MZ" + std::string(300 * 1024, '\x90');

// The single event sent once the download is done and installing begins; its total and current are
// both 0.
const nlohmann::json kInstalling = {{"state", "installing"}, {"total", 0}, {"current", 0}};

// A manifest.json from an earlier installation, with the files it lists.
void write_earlier_installation(const fs::path& install_path, const fs::path& outside) {
  // The manifest lists a backslash-separated nested path and "../outside.txt", which points
  // outside the install folder. The tests below show that the listed files inside the folder are
  // deleted and the outside one is kept.
  write_file(install_path / "manifest.json", R"({"version": "1.0", "files": {
    "korvash.exe": {"sha256": "00", "size": 1},
    "listed.txt": {"sha256": "00", "size": 1},
    "sub\\nested.txt": {"sha256": "00", "size": 1},
    "../outside.txt": {"sha256": "00", "size": 1}}})");
  write_file(install_path / "korvash.exe", "MZ older");
  write_file(install_path / "listed.txt", "x");
  write_file(install_path / "sub" / "nested.txt", "x");
  // Not listed in the manifest, so it stands for the player's own file that must survive.
  write_file(install_path / "mine.txt", "the player's");
  // The file that "../outside.txt" in the manifest reaches; it must never be deleted.
  write_file(outside / "outside.txt", "not the launcher's");
}

class InstallTest : public ::testing::Test {
 protected:
  // Only temp is created up front; the install folder exists only when a test writes into it.
  InstallTest() { fs::create_directories(temp); }

  // sig_urls are passed straight through as the signature URLs. The one download URL is made
  // absolute by server.url, and cancel is read during the install.
  Result<> install(const std::string& path, std::vector<std::string> sig_urls = {}) {
    return profile().download_and_install(app, {server.url(path)}, sig_urls, cancel);
  }
  KorvashProfile profile() {
    // The braced argument bundles launcher, pool and public_key. An empty public_key plays a
    // launcher built without a key.
    return KorvashProfile(install_path, temp, {&launcher, &pool, public_key}, default_install_path);
  }

  void serve(const std::string& path, std::string body) {
    // Each path gets a fixed body, and paths never served answer 404, which the missing-download
    // tests rely on.
    server.set_answer(path, {.body = std::move(body)});
  }

  // Every event of the install: the download's, then one `installing`.
  void expect_downloaded_then_installing(std::uint64_t size) const {
    const auto events = app.payloads("progress_info");
    // At least one downloading event followed by the installing event.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), kInstalling);
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i]["state"], "downloading");
      // Every download event reports the full file size as total.
      EXPECT_EQ(events[i]["total"], size);
    }
    // The last download event must reach the full size, so the download ended complete before
    // installing.
    EXPECT_EQ(events[events.size() - 2]["current"], size);
  }

  testing::TempFolder folder;
  // The space in the name checks that the /D= argument and the command line keep the path whole.
  fs::path install_path = folder / "Korvash CE";
  fs::path temp = folder / "Temp";
  // The install folder is the edition's default one unless a test picks another.
  fs::path default_install_path = install_path;
  testing::LoopbackHttpServer server;
  testing::RecordingAppHandle app;
  testing::FakeProcessLauncher launcher;
  TaskRuntime pool;
  std::string public_key;
  std::atomic<bool> cancel = false;
};

// A silent installer is not run directly. The launcher restarts itself hidden with
// --hidden-install, and the installer is deleted after success.
TEST_F(InstallTest, RunsTheSilentInstallerHiddenThroughASecondLauncherAndDeletesIt) {
  serve("/latest/KorvashCEInstall-1.2.exe", kInstallerBytes);

  ASSERT_EQ(install("/latest/KorvashCEInstall-1.2.exe"), Result<>());

  const auto runs = launcher.elevated_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, *platform::current_executable_path());
  EXPECT_EQ(runs[0].window, platform::WindowMode::hidden);
  // split_windows_arguments undoes the quoting, so the three arguments are compared as the
  // launcher will receive them.
  EXPECT_EQ(split_windows_arguments(runs[0].parameters),
            (std::vector<std::string>{"--hidden-install", (temp / "KorvashCEInstall-1.2.exe").string(),
                                      "/S /D=" + install_path.string()}));
  expect_downloaded_then_installing(kInstallerBytes.size());
  EXPECT_FALSE(fs::exists(temp / "KorvashCEInstall-1.2.exe"));
  // The prerequisites come after a successful install.
  EXPECT_FALSE(launcher.registry_queries().empty());
}

TEST_F(InstallTest, RunsTheLegacyInstallerAsItIsAndLooksForTheGame) {
  serve("/legacy/Korvash-2.1.1.1-windows-installer.exe", kInstallerBytes);
  // The player finishes the installer.
  launcher.on_elevated = [this](const auto&) -> ElevatedRunResult {
    write_file(install_path / "korvash.exe", "MZ");
    return 0u;
  };

  ASSERT_EQ(install("/legacy/Korvash-2.1.1.1-windows-installer.exe"), Result<>());

  const auto runs = launcher.elevated_runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, temp / "Korvash-2.1.1.1-windows-installer.exe");
  EXPECT_EQ(runs[0].parameters, "");
  EXPECT_EQ(runs[0].window, platform::WindowMode::shown);
  EXPECT_EQ(app.payloads("progress_info").back(), kInstalling);
}

struct InstallerFailureCase {
  const char* name;
  const char* path;
  ElevatedRunResult run;
  // Builds the expected error text from the installer's saved path and the install folder.
  std::string (*expected)(const fs::path& installer, const fs::path& install);
  bool older_game = false;  // an executable of an earlier installation is in the install folder

  friend void PrintTo(const InstallerFailureCase& c, std::ostream* out) { *out << c.name; }
};

class InstallerFailureTest : public InstallTest,
                             public ::testing::WithParamInterface<InstallerFailureCase> {};

// On failure the installer stays in temp, and no registry query shows that prerequisites were not
// checked. An older game found in the folder is left unchanged.
TEST_P(InstallerFailureTest, FailsWithItsTextAndLeavesTheInstallerForLater) {
  const auto& c = GetParam();
  serve(c.path, kInstallerBytes);
  launcher.on_elevated = [run = c.run](const auto&) { return run; };
  // The installer is saved in temp under the URL's last path segment.
  const fs::path installer = temp / fs::path(c.path).filename();
  if (c.older_game) write_file(install_path / "korvash.exe", "MZ older");

  EXPECT_EQ(install(c.path), fail(c.expected(installer, install_path)));
  EXPECT_TRUE(fs::exists(installer));
  EXPECT_TRUE(launcher.registry_queries().empty());
  if (c.older_game) {
    EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ older");
  }
}

// The silent and legacy paths word the same outcomes differently. For declined elevation, the
// silent text adds "to install". Silent failures quote "/S /D=" and the folder, while legacy ones
// quote only the path. A legacy exit of 0 with no korvash.exe is a failure, and so is a nonzero
// legacy exit even when an older korvash.exe is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerFailureTest,
    ::testing::Values(
        InstallerFailureCase{
            "SilentDeclined", "/KorvashCEInstall.exe", std::unexpected(1223u),
            [](const fs::path&, const fs::path&) {
              return std::string(
                  "Installation was cancelled — administrator permission is required to install.");
            }},
        InstallerFailureCase{"SilentCrashed", "/korvashceINSTALL.exe", 0xC0000005u,
                             [](const fs::path& installer, const fs::path& install) {
                               // The mixed-case name still matches as a silent installer, and
                               // 0xC0000005 is shown as the unsigned decimal 3221225477.
                               return "Installer exited with error code 3221225477.\nPath: " +
                                      installer.string() + "\nArgs: /S /D=" + install.string();
                             }},
        InstallerFailureCase{"LegacyDeclined", "/old.exe", std::unexpected(1223u),
                             [](const fs::path&, const fs::path&) {
                               return std::string(
                                   "Installation was cancelled — administrator permission is required.");
                             }},
        InstallerFailureCase{
            "LegacyRefused", "/old.exe", std::unexpected(740u),
            [](const fs::path& installer, const fs::path&) {
              return "Failed to launch the legacy installer with elevation (Windows error 740).\nPath: " +
                     installer.string();
            }},
        InstallerFailureCase{
            "LegacyLeftNoGame", "/old.exe", 0u,
            [](const fs::path&, const fs::path&) {
              return std::string(
                  "The installer finished but the game executable was not found.\nThe install may "
                  "have been cancelled or installed to a different location.");
            }},
        // The player quit the installer; the game left by an earlier installation does not make it a success.
        InstallerFailureCase{"LegacyCancelledBesideAnOlderGame", "/old.exe", 1u,
                             [](const fs::path& installer, const fs::path&) {
                               return "The installer exited with error code 1, so the game was not "
                                      "installed.\nThe install may have been cancelled.\nPath: " +
                                      installer.string();
                             },
                             true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Downloads are checked before anything runs. The HTML page is 38 bytes starting "<!", shown as 3C
// 21 with the URL. A one-byte body is too small and is reported with its saved path.
TEST_F(InstallTest, RunsNothingThatIsNotAWindowsProgram) {
  serve("/error-page/KorvashCEInstall.exe", "<!DOCTYPE html><title>Not here</title>");
  serve("/one-byte/KorvashCEInstall.exe", "M");

  EXPECT_EQ(install("/error-page/KorvashCEInstall.exe"),
            fail("Downloaded file is not a valid Windows executable (size: 38 bytes, header: 3C 21).\nThe "
                 "server may "
                 "have returned an error page instead of the installer.\nURL: " +
                 server.url("/error-page/KorvashCEInstall.exe")));
  EXPECT_EQ(
      install("/one-byte/KorvashCEInstall.exe"),
      fail("Downloaded installer is too small to be a valid executable (" +
           (temp / "KorvashCEInstall.exe").string() + "). The file may not exist on the remote server."));
  EXPECT_TRUE(launcher.elevated_runs().empty());
  // Each download sends one downloading event for its single piece, and neither reaches the
  // installing event.
  EXPECT_EQ(app.payloads("progress_info").size(), 2u);  // one piece each, and no `installing`
}

// Deleting an earlier installation waits for a complete download. Two 404s and a cancelled
// download must leave every file in place.
TEST_F(InstallTest, ADownloadThatFailsLeavesTheEarlierInstallationAsItWas) {
  write_earlier_installation(install_path, folder.path());
  const auto before = testing::snapshot(install_path);
  serve("/KorvashCE.tar.gz", "not gzip");

  for (const char* path : {"/missing/KorvashCEInstall.exe", "/missing/KorvashCE.zip"}) {
    EXPECT_THAT(install(path).error(), HasSubstr("404")) << path;
  }
  cancel = true;
  // The "not gzip" body is never unpacked, because cancel is already set.
  EXPECT_EQ(install("/KorvashCE.tar.gz"), fail("CANCELLED"));

  EXPECT_EQ(testing::snapshot(install_path), before);
  EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ older");
}

// Once the installer is downloaded and before it runs, the manifest's listed files and the
// manifest itself are removed. The emptied sub folder goes too, while mine.txt and the file
// outside the folder are kept.
TEST_F(InstallTest, DeletesOnlyWhatTheEarlierManifestListsOnceTheInstallerIsHere) {
  write_earlier_installation(install_path, folder.path());
  serve("/KorvashCEInstall.exe", kInstallerBytes);
  // The earlier installation is gone by the time the installer runs.
  bool listed_left = true;
  // The check happens inside the elevated run, so it sees the folder as the installer would.
  launcher.on_elevated = [&](const auto&) -> ElevatedRunResult {
    listed_left = fs::exists(install_path / "listed.txt") || fs::exists(install_path / "korvash.exe");
    return 0u;
  };

  ASSERT_EQ(install("/KorvashCEInstall.exe"), Result<>());

  EXPECT_FALSE(listed_left);
  EXPECT_FALSE(fs::exists(install_path / "sub"));
  EXPECT_FALSE(fs::exists(install_path / "manifest.json"));
  EXPECT_EQ(read_file(install_path / "mine.txt"), "the player's");
  EXPECT_EQ(read_file(folder / "outside.txt"), "not the launcher's");
}

// Truncated JSON makes the manifest unreadable, so nothing is deleted, yet the install still
// succeeds.
TEST_F(InstallTest, KeepsEverythingWhenTheManifestIsNotValid) {
  write_earlier_installation(install_path, folder.path());
  write_file(install_path / "manifest.json", R"({"version": "1.0", "files": )");
  serve("/KorvashCEInstall.exe", kInstallerBytes);

  ASSERT_EQ(install("/KorvashCEInstall.exe"), Result<>());
  EXPECT_TRUE(fs::exists(install_path / "listed.txt"));
  EXPECT_TRUE(fs::exists(install_path / "manifest.json"));
}

// Without a server: one that is never asked may not yet be listening when the test ends.
TEST(InstallWithoutAURLTest, NothingChanges) {
  // No fixture here, so no server is started; the two-argument profile is built without launcher,
  // pool or key.
  const testing::TempFolder folder;
  const fs::path install_path = folder / "Korvash CE";
  write_earlier_installation(install_path, folder.path());
  testing::RecordingAppHandle app;
  const std::atomic<bool> cancel = false;

  // An empty URL list fails before the earlier installation is touched.
  EXPECT_EQ(KorvashProfile(install_path, folder / "Temp").download_and_install(app, {}, {}, cancel),
            fail("Did not get any download URLs."));
  EXPECT_TRUE(fs::exists(install_path / "listed.txt"));
  EXPECT_TRUE(fs::exists(install_path / "manifest.json"));
}

// Setting cancel ahead of the call stops the tar download, and no update.tar.gz may remain in
// temp.
TEST_F(InstallTest, ACancelledDownloadLeavesNoFile) {
  serve("/KorvashCE.tar.gz", kInstallerBytes);
  cancel = true;

  EXPECT_EQ(install("/KorvashCE.tar.gz"), fail("CANCELLED"));
  EXPECT_FALSE(fs::exists(temp / "update.tar.gz"));
}

// Archives are unpacked into the emptied install folder, their top-level folder kept.
struct ArchiveCase {
  // name labels the instance, and path is both served and requested.
  const char* name;
  const char* path;
  // Chooses which builder makes the archive; the profile decides the kind from the path alone.
  bool zip;
  // The temp file name the download is saved as, checked to be deleted after unpacking.
  const char* saved_as;

  // Prints the case by name in gtest output.
  friend void PrintTo(const ArchiveCase& c, std::ostream* out) { *out << c.name; }
};

class ArchiveInstallTest : public InstallTest, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ArchiveInstallTest, UnpacksIntoTheEmptiedFolder) {
  const auto& c = GetParam();
  // A top-level Korvash/ folder holds both files, and the checks below find it kept inside the
  // install folder.
  const std::vector<testing::ArchiveEntry> entries = {
      testing::folder_entry("Korvash/"), testing::file_entry("Korvash/korvash.exe", kInstallerBytes),
      testing::file_entry("Korvash/base/data.txt", "data")};
  const fs::path built = folder / "built";
  // The AnyOtherName case serves a zip at a path without a suffix, and it must still unpack.
  c.zip ? testing::write_zip(built, entries) : testing::write_tar(built, entries);
  serve(c.path, read_file(built));
  // Left from before the install, so its absence shows the folder was emptied before unpacking.
  write_file(install_path / "stale.txt", "from before");

  ASSERT_EQ(install(c.path), Result<>());

  EXPECT_EQ(read_file(install_path / "Korvash" / "korvash.exe"), kInstallerBytes);
  EXPECT_EQ(read_file(install_path / "Korvash" / "base" / "data.txt"), "data");
  EXPECT_FALSE(fs::exists(install_path / "stale.txt"));
  EXPECT_FALSE(fs::exists(temp / c.saved_as));
  // Download events must report the built archive's byte size as total.
  expect_downloaded_then_installing(fs::file_size(built));
}

// .tar.gz and .tgz paths are saved as update.tar.gz; .zip and suffix-less paths as update.zip.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ArchiveInstallTest,
    ::testing::Values(ArchiveCase{"TarGz", "/latest/lr1/x86_64/KorvashCE.tar.gz", false, "update.tar.gz"},
                      ArchiveCase{"Tgz", "/KorvashCE.tgz", false, "update.tar.gz"},
                      ArchiveCase{"Zip", "/latest/KorvashCE.zip", true, "update.zip"},
                      ArchiveCase{"AnyOtherName", "/latest/KorvashCE", true, "update.zip"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An archive install empties the install folder, which may be one the player picked for it.
using Files = std::map<std::string, std::string>;

struct TargetFolderCase {
  const char* name;
  // nullopt means the folder is never created, which is the Missing case.
  std::optional<Files> before;  // files in the folder; none: it is missing
  bool is_default;              // it is the edition's default folder
  // True when install must succeed; false when it must refuse and leave the folder untouched.
  bool installs;

  friend void PrintTo(const TargetFolderCase& c, std::ostream* out) { *out << c.name; }
};

class TargetFolderTest : public InstallTest, public ::testing::WithParamInterface<TargetFolderCase> {};

TEST_P(TargetFolderTest, IsEmptiedOnlyWhenNothingOfThePlayersCanBeLost) {
  const auto& c = GetParam();
  // Files are written only when the case lists some.
  if (c.before) {
    fs::create_directories(install_path);
    for (const auto& [name, bytes] : *c.before) write_file(install_path / name, bytes);
  }
  // A separate default makes install_path a folder the player chose, which is when the safeguard
  // looks at its contents.
  if (!c.is_default) default_install_path = folder / "Korvash CE default";
  testing::write_zip(folder / "KorvashCE.zip", {testing::file_entry("korvash.exe", "MZ new")});
  serve("/KorvashCE.zip", read_file(folder / "KorvashCE.zip"));
  // An empty map when the folder is missing, since there is nothing to snapshot.
  const Files before = c.before ? testing::snapshot(install_path) : Files{};

  const auto installed = install("/KorvashCE.zip");

  if (c.installs) {
    ASSERT_EQ(installed, Result<>());
    // Success leaves exactly the zip's one file; everything that was there before is removed,
    // default folder included.
    EXPECT_EQ(testing::snapshot(install_path), (Files{{"korvash.exe", "MZ new"}}));
    return;
  }
  EXPECT_EQ(installed, fail("The folder " + install_path.string() +
                            " already holds other files, and installing there would delete them.\nChoose an "
                            "empty folder for the game, or move those files out of this one first."));
  EXPECT_EQ(testing::snapshot(install_path), before);
  // Refusal comes before any request or progress event.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(app.payloads("progress_info").empty());
}

// Only ThePlayersFiles is refused. That folder is not the default and has neither korvash.exe nor
// manifest.json; either file alone marks an earlier installation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetFolderTest,
    ::testing::Values(
        TargetFolderCase{"Missing", std::nullopt, false, true},
        TargetFolderCase{"Empty", Files{}, false, true},
        TargetFolderCase{"TheDefaultFolder", Files{{"notes.txt", "kept by hand"}}, true, true},
        TargetFolderCase{"AnEarlierInstallationByItsGame",
                         Files{{"korvash.exe", "MZ older"}, {"notes.txt", "x"}}, false, true},
        TargetFolderCase{"AnEarlierInstallationByItsManifest",
                         Files{{"manifest.json", R"({"version": "1", "files": {}})"}, {"old.dat", "x"}},
                         false, true},
        TargetFolderCase{"ThePlayersFiles",
                         Files{{"notes.txt", "my notes"}, {"photos/beach.jpg", "\xff\xd8 a photo"}}, false,
                         false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The upper-case .EXE path is classed as a zip, so the MZ body fails to extract and no installer
// is run.
TEST_F(InstallTest, AnExeEndingInCapitalsIsTakenForAZip) {
  serve("/KorvashCEInstall.EXE", kInstallerBytes);

  EXPECT_THAT(install("/KorvashCEInstall.EXE").error(), StartsWith("Error while extracting zip.\n"));
  EXPECT_TRUE(launcher.elevated_runs().empty());
}

// Downloads signed by the minisign program itself, with the launcher's key set for the test.
class SignedDownloadTest : public InstallTest {
 protected:
  // minisign -G -W makes a key pair without a password, and its public key text becomes the
  // launcher's key. Each served file then gets a .minisig made with the secret key and served
  // beside it.
  void SetUp() override {
    const auto made = testing::run_program({"minisign", "-G", "-W", "-p", (folder / "key.pub").string(), "-s",
                                            (folder / "key.secret").string()});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    public_key = read_file(folder / "key.pub");

    testing::write_tar(folder / "KorvashCE.tar.gz", {testing::file_entry("korvash.exe", "MZ game")});
    testing::write_tar(folder / "Other.tar.gz", {testing::file_entry("korvash.exe", "MZ other")});
    write_file(folder / "KorvashCEInstall.exe", kInstallerBytes);
    for (const char* name : {"KorvashCE.tar.gz", "Other.tar.gz", "KorvashCEInstall.exe"}) {
      const auto signed_file = testing::run_program(
          {"minisign", "-S", "-s", (folder / "key.secret").string(), "-m", (folder / name).string()});
      ASSERT_EQ(signed_file.exit_code, 0) << signed_file.output;
      serve(std::string("/") + name, read_file(folder / name));
      serve(std::string("/") + name + ".minisig", read_file(folder / (std::string(name) + ".minisig")));
    }
    // A signature file that cannot be decoded, for the invalid-signature case.
    serve("/garbled.minisig", "untrusted comment: nothing\nnot base64\n");
    // Left in the install folder to show whether a refused install emptied it.
    write_file(install_path / "stale.txt", "from before");
  }
};

// After a verified install temp is empty, so both the archive and its signature were removed.
TEST_F(SignedDownloadTest, InstallsAnArchiveWhoseSignatureHolds) {
  ASSERT_EQ(install("/KorvashCE.tar.gz", {server.url("/KorvashCE.tar.gz.minisig")}), Result<>());

  EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ game");
  EXPECT_TRUE(fs::is_empty(temp));
  // The signature's download sends no events of its own.
  expect_downloaded_then_installing(fs::file_size(folder / "KorvashCE.tar.gz"));
}

// A signature made for another file fails verification, an undecodable one is invalid, and a
// missing one fails with 404. In all three cases the folder keeps stale.txt and no installing
// event is sent.
TEST_F(SignedDownloadTest, RefusesAnArchiveWhoseSignatureDoesNotHold) {
  EXPECT_EQ(install("/KorvashCE.tar.gz", {server.url("/Other.tar.gz.minisig")}),
            fail("Failed to verify downloaded file! Try reinstalling."));
  EXPECT_THAT(install("/KorvashCE.tar.gz", {server.url("/garbled.minisig")}).error(),
              StartsWith("Invalid signature file! Try reinstalling.\n"));
  EXPECT_THAT(install("/KorvashCE.tar.gz", {server.url("/none.minisig")}).error(),
              StartsWith("Download failed with HTTP status 404"));

  EXPECT_EQ(read_file(install_path / "stale.txt"), "from before");
  EXPECT_THAT(app.payloads("progress_info"), ::testing::Not(::testing::Contains(kInstalling)));
}

// The key text cannot be parsed as a minisign public key, so the signed install fails at the key.
TEST_F(SignedDownloadTest, RefusesAKeyThatCannotBeRead) {
  public_key = "untrusted comment: not a key\nAAAA\n";

  EXPECT_THAT(install("/KorvashCE.tar.gz", {server.url("/KorvashCE.tar.gz.minisig")}).error(),
              StartsWith("Failed to parse public key.\n"));
}

// A launcher built without a key cannot check a signature, so a signed download is refused before
// anything is fetched or removed, archive and installer alike.
TEST_F(SignedDownloadTest, WithoutAKeyASignedDownloadIsRefused) {
  // An empty key plays a launcher built without one.
  public_key.clear();
  write_file(install_path / "korvash.exe", "MZ older");
  const auto before = server.requests().size();

  for (const char* name : {"/KorvashCE.tar.gz", "/KorvashCEInstall.exe"}) {
    EXPECT_EQ(install(name, {server.url(std::string(name) + ".minisig")}),
              fail("This download comes with a signature, but this launcher was built without the public key "
                   "that checks it, so nothing was installed.\nUse a launcher build that carries the key."))
        << name;
  }
  // The request count is unchanged, so the refusal came before either file or its signature was
  // fetched.
  EXPECT_EQ(server.requests().size(), before);
  EXPECT_TRUE(launcher.elevated_runs().empty());
  EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ older");
  EXPECT_EQ(read_file(install_path / "stale.txt"), "from before");
}

// The wrong signature stops the installer before it runs; the matching one lets it run exactly
// once.
TEST_F(SignedDownloadTest, AnInstallerRunsOnlyWhenItsSignatureHolds) {
  EXPECT_EQ(install("/KorvashCEInstall.exe", {server.url("/Other.tar.gz.minisig")}),
            fail("Failed to verify downloaded file! Try reinstalling."));
  EXPECT_TRUE(launcher.elevated_runs().empty());

  ASSERT_EQ(install("/KorvashCEInstall.exe", {server.url("/KorvashCEInstall.exe.minisig")}), Result<>());
  EXPECT_EQ(launcher.elevated_runs().size(), 1u);
}

}  // namespace
}  // namespace korvash::k7
