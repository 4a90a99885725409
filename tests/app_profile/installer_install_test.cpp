/*
 * Tests KorvashProfile::download_and_install from start to finish. The fixture serves installer
 * bytes on a loopback server, and a fake process launcher records each elevated run and answers it
 * through on_elevated. An installer named KorvashCEInstall, in any letter case, runs hidden
 * through the current executable with silent arguments. The other names used here run directly
 * with a visible window, and they succeed only if the game's executable exists afterwards. On
 * failure the downloaded installer stays in the temp folder and the prerequisite registry queries
 * are skipped. An earlier installation's manifest decides which files are removed, and removal
 * happens only after a download has succeeded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "install_test_fixture.hpp"
#include "platform/executable_path.hpp"
#include "base/windows_command_line.hpp"
#include "support/recording_app_handle.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using platform::ElevatedRunResult;
using ::testing::HasSubstr;
using testing::read_file;
using testing::write_file;

// A manifest.json from an earlier installation, with the files it lists.
void write_earlier_installation(const fs::path& install_path, const fs::path& outside) {
  // The hashes and sizes match none of the files, yet the deletion test still removes the listed
  // ones, so removal there goes by path alone.
  write_file(install_path / "manifest.json", R"({"version": "1.0", "files": {
    "korvash.exe": {"sha256": "00", "size": 1},
    "listed.txt": {"sha256": "00", "size": 1},
    "sub\\nested.txt": {"sha256": "00", "size": 1},
    "../outside.txt": {"sha256": "00", "size": 1}}})");
  write_file(install_path / "korvash.exe", "MZ older");
  write_file(install_path / "listed.txt", "x");
  write_file(install_path / "sub" / "nested.txt", "x");
  // Not listed in the manifest, so it must outlive any removal.
  write_file(install_path / "mine.txt", "the player's");
  // outside is the temp folder's root, so this is the very file the ../ entry points at.
  write_file(outside / "outside.txt", "not the launcher's");
}

TEST_F(InstallTest, RunsTheSilentInstallerHiddenThroughASecondLauncherAndDeletesIt) {
  // The versioned name still counts as the silent installer.
  serve("/latest/KorvashCEInstall-1.2.exe", kInstallerBytes);

  ASSERT_EQ(install("/latest/KorvashCEInstall-1.2.exe"), Result<>());

  const auto runs = launcher.elevated_runs();
  ASSERT_EQ(runs.size(), 1u);
  // The elevated run starts the app's own executable, not the installer, and hands it the
  // installer path after --hidden-install.
  EXPECT_EQ(runs[0].program, *platform::current_executable_path());
  EXPECT_EQ(runs[0].window, platform::WindowMode::hidden);
  // Splitting the parameter string back tests the quoting: install_path contains a space, yet "/S
  // /D=..." must come back as one third argument.
  EXPECT_EQ(split_windows_arguments(runs[0].parameters),
            (std::vector<std::string>{"--hidden-install", (temp / "KorvashCEInstall-1.2.exe").string(),
                                      "/S /D=" + install_path.string()}));
  // Every event but the last must be a downloading one with the full size as total, and the one
  // just before installing must show the whole file received.
  expect_downloaded_then_installing(kInstallerBytes.size());
  // After a successful run the downloaded installer is removed from temp.
  EXPECT_FALSE(fs::exists(temp / "KorvashCEInstall-1.2.exe"));
  // The prerequisites come after a successful install.
  EXPECT_FALSE(launcher.registry_queries().empty());
}

TEST_F(InstallTest, RunsTheLegacyInstallerAsItIsAndLooksForTheGame) {
  // A name other than KorvashCEInstall sends this down the legacy path.
  serve("/legacy/Korvash-2.1.1.1-windows-installer.exe", kInstallerBytes);
  // The player finishes the installer.
  launcher.on_elevated = [this](const auto&) -> ElevatedRunResult {
    // Without this file the run would fail as in LegacyLeftNoGame, because legacy success is
    // judged by finding the game afterwards.
    write_file(install_path / "korvash.exe", "MZ");
    return 0u;
  };

  ASSERT_EQ(install("/legacy/Korvash-2.1.1.1-windows-installer.exe"), Result<>());

  const auto runs = launcher.elevated_runs();
  ASSERT_EQ(runs.size(), 1u);
  // The legacy installer is started itself, from temp, with no arguments and a visible window, so
  // the player answers its own prompts.
  EXPECT_EQ(runs[0].program, temp / "Korvash-2.1.1.1-windows-installer.exe");
  EXPECT_EQ(runs[0].parameters, "");
  EXPECT_EQ(runs[0].window, platform::WindowMode::shown);
  EXPECT_EQ(app.payloads("progress_info").back(), kInstalling);
}

// One installer failure. path picks silent or legacy handling. run is what the fake elevated
// launch returns: an unexpected code for a launch that failed, or a value for the installer's exit
// code. expected builds the message from the installer and install paths, which change from test
// to test.
struct InstallerFailureCase {
  const char* name;
  const char* path;
  ElevatedRunResult run;
  std::string (*expected)(const fs::path& installer, const fs::path& install);
  bool older_game = false;  // an executable of an earlier installation is in the install folder

  // Lets gtest print a case by its name rather than by its bytes.
  friend void PrintTo(const InstallerFailureCase& c, std::ostream* out) { *out << c.name; }
};

class InstallerFailureTest : public InstallTest,
                             public ::testing::WithParamInterface<InstallerFailureCase> {};

TEST_P(InstallerFailureTest, FailsWithItsTextAndLeavesTheInstallerForLater) {
  const auto& c = GetParam();
  serve(c.path, kInstallerBytes);
  // Every elevated run gets the case's result.
  launcher.on_elevated = [run = c.run](const auto&) { return run; };
  // The installer is saved in temp under the URL's last path part, and it must still be there
  // after the failure.
  const fs::path installer = temp / fs::path(c.path).filename();
  if (c.older_game) write_file(install_path / "korvash.exe", "MZ older");

  EXPECT_EQ(install(c.path), fail(c.expected(installer, install_path)));
  EXPECT_TRUE(fs::exists(installer));
  // No registry queries means the prerequisites step was never reached.
  EXPECT_TRUE(launcher.registry_queries().empty());
  if (c.older_game) {
    // A failed install leaves the older executable untouched.
    EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ older");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerFailureTest,
    ::testing::Values(
        InstallerFailureCase{
            "SilentDeclined", "/KorvashCEInstall.exe", std::unexpected(1223u),
            [](const fs::path&, const fs::path&) {
              // For the silent installer, launch error 1223 is reported as a cancellation.
              return std::string(
                  "Installation was cancelled — administrator permission is required to install.");
            }},
        InstallerFailureCase{"SilentCrashed", "/korvashceINSTALL.exe", 0xC0000005u,
                             [](const fs::path& installer, const fs::path& install) {
                               // 0xC0000005 prints as the unsigned decimal 3221225477, followed by
                               // the installer path and the silent arguments; the lower-case
                               // spelling of the name still selects the silent installer.
                               return "Installer exited with error code 3221225477.\nPath: " +
                                      installer.string() + "\nArgs: /S /D=" + install.string();
                             }},
        InstallerFailureCase{"LegacyDeclined", "/old.exe", std::unexpected(1223u),
                             [](const fs::path&, const fs::path&) {
                               // The legacy installer has its own cancellation text for the same
                               // code.
                               return std::string(
                                   "Installation was cancelled — administrator permission is required.");
                             }},
        InstallerFailureCase{
            "LegacyRefused", "/old.exe", std::unexpected(740u),
            [](const fs::path& installer, const fs::path&) {
              // Any other launch error is quoted with its code and the installer path.
              return "Failed to launch the legacy installer with elevation (Windows error 740).\nPath: " +
                     installer.string();
            }},
        InstallerFailureCase{
            "LegacyLeftNoGame", "/old.exe", 0u,
            [](const fs::path&, const fs::path&) {
              // Exit code 0 alone is not success: with no korvash.exe in the install folder
              // afterwards, the install fails.
              return std::string(
                  "The installer finished but the game executable was not found.\nThe install may "
                  "have been cancelled or installed to a different location.");
            }},
        // The player quit the installer; the game left by an earlier installation does not make it a success.
        InstallerFailureCase{"LegacyCancelledBesideAnOlderGame", "/old.exe", 1u,
                             [](const fs::path& installer, const fs::path&) {
                               // A non-zero exit fails even though korvash.exe from the earlier
                               // install exists, so finding the executable counts only after an
                               // exit code of 0.
                               return "The installer exited with error code 1, so the game was not "
                                      "installed.\nThe install may have been cancelled.\nPath: " +
                                      installer.string();
                             },
                             true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(InstallTest, RunsNothingThatIsNotAWindowsProgram) {
  // Two bodies that are not programs: an HTML page and a single byte.
  serve("/error-page/KorvashCEInstall.exe", "<!DOCTYPE html><title>Not here</title>");
  serve("/one-byte/KorvashCEInstall.exe", "M");

  // The page is 38 bytes long, and its first two bytes, shown in hex, fail the MZ check; this
  // message quotes the URL.
  EXPECT_EQ(install("/error-page/KorvashCEInstall.exe"),
            fail("Downloaded file is not a valid Windows executable (size: 38 bytes, header: 3C 21).\nThe "
                 "server may "
                 "have returned an error page instead of the installer.\nURL: " +
                 server.url("/error-page/KorvashCEInstall.exe")));
  // One byte falls below the size check, which runs first, so this message names the file in temp
  // instead of the URL.
  EXPECT_EQ(
      install("/one-byte/KorvashCEInstall.exe"),
      fail("Downloaded installer is too small to be a valid executable (" +
           (temp / "KorvashCEInstall.exe").string() + "). The file may not exist on the remote server."));
  EXPECT_TRUE(launcher.elevated_runs().empty());
  // Each small body arrives as a single downloading event, and neither reaches installing.
  EXPECT_EQ(app.payloads("progress_info").size(), 2u);  // one piece each, and no `installing`
}

TEST_F(InstallTest, ADownloadThatFailsLeavesTheEarlierInstallationAsItWas) {
  write_earlier_installation(install_path, folder.path());
  const auto before = testing::snapshot(install_path);
  // This download is served only to be cancelled: cancel is set before it starts.
  serve("/KorvashCE.tar.gz", "not gzip");

  // Neither path is served, so the loopback server answers 404 for both an installer name and an
  // archive name.
  for (const char* path : {"/missing/KorvashCEInstall.exe", "/missing/KorvashCE.zip"}) {
    EXPECT_THAT(install(path).error(), HasSubstr("404")) << path;
  }
  // The shared cancel flag is raised only now, so the 404 attempts above ran without being
  // cancelled.
  cancel = true;
  EXPECT_EQ(install("/KorvashCE.tar.gz"), fail("CANCELLED"));

  // The snapshot taken before all three attempts must match exactly, so none of them touched the
  // earlier installation.
  EXPECT_EQ(testing::snapshot(install_path), before);
  EXPECT_EQ(read_file(install_path / "korvash.exe"), "MZ older");
}

TEST_F(InstallTest, DeletesOnlyWhatTheEarlierManifestListsOnceTheInstallerIsHere) {
  write_earlier_installation(install_path, folder.path());
  serve("/KorvashCEInstall.exe", kInstallerBytes);
  // The earlier installation is gone by the time the installer runs.
  bool listed_left = true;
  // Notes, at the moment the installer starts, whether any listed file is still there.
  launcher.on_elevated = [&](const auto&) -> ElevatedRunResult {
    listed_left = fs::exists(install_path / "listed.txt") || fs::exists(install_path / "korvash.exe");
    return 0u;
  };

  ASSERT_EQ(install("/KorvashCEInstall.exe"), Result<>());

  EXPECT_FALSE(listed_left);
  EXPECT_FALSE(fs::exists(install_path / "sub"));
  // The manifest itself is removed as well.
  EXPECT_FALSE(fs::exists(install_path / "manifest.json"));
  EXPECT_EQ(read_file(install_path / "mine.txt"), "the player's");
  EXPECT_EQ(read_file(folder / "outside.txt"), "not the launcher's");
}

TEST_F(InstallTest, KeepsEverythingWhenTheManifestIsNotValid) {
  write_earlier_installation(install_path, folder.path());
  // Cut off in the middle of an object so that it fails to parse.
  write_file(install_path / "manifest.json", R"({"version": "1.0", "files": )");
  serve("/KorvashCEInstall.exe", kInstallerBytes);

  // A manifest that does not parse does not stop the install; it only means nothing is deleted.
  ASSERT_EQ(install("/KorvashCEInstall.exe"), Result<>());
  EXPECT_TRUE(fs::exists(install_path / "listed.txt"));
  EXPECT_TRUE(fs::exists(install_path / "manifest.json"));
}

// Without a server: one that is never asked may not yet be listening when the test ends.
TEST(InstallWithoutAURLTest, NothingChanges) {
  const testing::TempFolder folder;
  const fs::path install_path = folder / "Korvash CE";
  write_earlier_installation(install_path, folder.path());
  testing::RecordingAppHandle app;
  const std::atomic<bool> cancel = false;

  // The two-argument constructor is enough here: with an empty URL list the call fails before any
  // download, run or deletion.
  EXPECT_EQ(KorvashProfile(install_path, folder / "Temp").download_and_install(app, {}, {}, cancel),
            fail("Did not get any download URLs."));
  EXPECT_TRUE(fs::exists(install_path / "listed.txt"));
  EXPECT_TRUE(fs::exists(install_path / "manifest.json"));
}

}  // namespace
}  // namespace korvash::k7
