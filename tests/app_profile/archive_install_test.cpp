/*
 * Tests how the k7 profile's download_and_install, driven through the InstallTest fixture, handles
 * a cancelled download, archive downloads and the install-folder safeguard. The parameterised
 * cases build a tar or zip archive with the support builders, serve it from the fixture's loopback
 * server and run install. They then check the install folder, the temp folder and the recorded
 * progress events. The target-folder cases show which kinds of existing folder may be emptied and
 * which are refused before anything is fetched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "install_test_fixture.hpp"
#include "support/archive_builder.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using ::testing::StartsWith;
using testing::write_file;

// cancel is set before install starts, so the download ends as CANCELLED and must not leave a
// partial update.tar.gz in the temp folder.
TEST_F(InstallTest, ACancelledDownloadLeavesNoFile) {
  serve("/KorvashCE.tar.gz", kInstallerBytes);
  cancel = true;

  EXPECT_EQ(install("/KorvashCE.tar.gz"), fail("CANCELLED"));
  EXPECT_FALSE(fs::exists(temp / "update.tar.gz"));
}

// Archives are unpacked into the emptied install folder, their top-level folder kept.
struct ArchiveCase {
  // name labels the test instance, and path is both the served and the requested URL path.
  const char* name;
  const char* path;
  // Picks write_zip or write_tar for the built archive; the install itself only sees the URL path.
  bool zip;
  // The file name the download is saved under in temp, which must be gone after a successful
  // install.
  const char* saved_as;

  // Makes gtest print a failing case by its name rather than by its raw fields.
  friend void PrintTo(const ArchiveCase& c, std::ostream* out) { *out << c.name; }
};

class ArchiveInstallTest : public InstallTest, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ArchiveInstallTest, UnpacksIntoTheEmptiedFolder) {
  const auto& c = GetParam();
  // The entries sit under a top-level Korvash/ folder, which the checks below expect to survive
  // unpacking as install_path/Korvash.
  const std::vector<testing::ArchiveEntry> entries = {
      testing::folder_entry("Korvash/"), testing::file_entry("Korvash/korvash.exe", kInstallerBytes),
      testing::file_entry("Korvash/base/data.txt", "data")};
  const fs::path built = folder / "built";
  // In the AnyOtherName case a zip is served at a path with no suffix, and it still has to unpack
  // as a zip.
  c.zip ? testing::write_zip(built, entries) : testing::write_tar(built, entries);
  serve(c.path, read_file(built));
  // A file from before the install, whose absence afterwards shows the folder was emptied first.
  write_file(install_path / "stale.txt", "from before");

  ASSERT_EQ(install(c.path), Result<>());

  EXPECT_EQ(read_file(install_path / "Korvash" / "korvash.exe"), kInstallerBytes);
  EXPECT_EQ(read_file(install_path / "Korvash" / "base" / "data.txt"), "data");
  EXPECT_FALSE(fs::exists(install_path / "stale.txt"));
  EXPECT_FALSE(fs::exists(temp / c.saved_as));
  // The total in every download event must equal the archive's size on disk.
  expect_downloaded_then_installing(fs::file_size(built));
}

// Both .tar.gz and .tgz are saved as update.tar.gz. Both .zip and a path with no known suffix are
// taken for a zip and saved as update.zip.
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
  // The files the folder starts with, as name to content; nullopt leaves the folder uncreated.
  std::optional<Files> before;  // files in the folder; none: it is missing
  bool is_default;              // it is the edition's default folder
  // Whether install is expected to succeed, or else to refuse with the non-empty-folder error.
  bool installs;

  friend void PrintTo(const TargetFolderCase& c, std::ostream* out) { *out << c.name; }
};

class TargetFolderTest : public InstallTest, public ::testing::WithParamInterface<TargetFolderCase> {};

TEST_P(TargetFolderTest, IsEmptiedOnlyWhenNothingOfThePlayersCanBeLost) {
  const auto& c = GetParam();
  // The folder is created only when the case lists files, so the Missing case really has no
  // folder.
  if (c.before) {
    fs::create_directories(install_path);
    for (const auto& [name, bytes] : *c.before) write_file(install_path / name, bytes);
  }
  // Moving the default folder elsewhere makes install_path one the player picked, so the safeguard
  // applies. The is_default case keeps the two paths equal.
  if (!c.is_default) default_install_path = folder / "Korvash CE default";
  testing::write_zip(folder / "KorvashCE.zip", {testing::file_entry("korvash.exe", "MZ new")});
  serve("/KorvashCE.zip", read_file(folder / "KorvashCE.zip"));
  // Taken only when the folder exists, so a refusal can be checked to leave it byte for byte as it
  // was.
  const Files before = c.before ? testing::snapshot(install_path) : Files{};

  const auto installed = install("/KorvashCE.zip");

  if (c.installs) {
    ASSERT_EQ(installed, Result<>());
    // On success, only the zip's one file is left. Even the default folder's hand-kept notes.txt
    // is removed.
    EXPECT_EQ(testing::snapshot(install_path), (Files{{"korvash.exe", "MZ new"}}));
    return;
  }
  EXPECT_EQ(installed, fail("The folder " + install_path.string() +
                            " already holds other files, and installing there would delete them.\nChoose an "
                            "empty folder for the game, or move those files out of this one first."));
  EXPECT_EQ(testing::snapshot(install_path), before);
  // The refusal comes before any request to the server and before any progress event.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(app.payloads("progress_info").empty());
}

// Only ThePlayersFiles is refused: a folder that is not the default, holds files, and has neither
// korvash.exe nor manifest.json. Either of those two files alone marks an earlier installation
// that may be emptied.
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

// A path ending in upper-case .EXE is not classed as an installer, so the MZ bytes go to the zip
// extractor. That fails, and nothing is run elevated.
TEST_F(InstallTest, AnExeEndingInCapitalsIsTakenForAZip) {
  serve("/KorvashCEInstall.EXE", kInstallerBytes);

  EXPECT_THAT(install("/KorvashCEInstall.EXE").error(), StartsWith("Error while extracting zip.\n"));
  EXPECT_TRUE(launcher.elevated_runs().empty());
}

}  // namespace
}  // namespace korvash::k7
