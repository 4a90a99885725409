/*
 * Checks KorvashProfile::install_runtime_dependencies against a fake process launcher. The fake
 * answers registry queries and system-folder lookups, records each elevated run and lets a test
 * choose each run's exit code, while the log captured during the run is compared line by line.
 * Each elevated run is decoded back into the installer path and its argument string, so tests can
 * assert which program ran with which silent switches. Cases cover missing installers, runtimes
 * already present, failed or refused runs, and a redistributable archive that must be unpacked
 * before the setup inside it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_profile/k7/korvash_profile.hpp"
#include "base/windows_command_line.hpp"
#include "support/fake_process_launcher.hpp"
#include "support/log_capture.hpp"
#include "support/temp_folder.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;
using platform::ElevatedRunResult;
using testing::write_file;

// Registry keys the fake is told about. SkipsTheRuntimesThatAreThere checks the order in which
// they are queried.
constexpr const char* kDotnetKey = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full)";
constexpr const char* kVcX86Key =
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\VisualStudio\14.0\VC\Runtimes\x86)";
constexpr const char* kVcX64Key =
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\VisualStudio\14.0\VC\Runtimes\x64)";

// One installer run as the elevated copy of the launcher was asked to make it.
struct InstallerRun {
  fs::path installer;
  std::string arguments;
  bool operator==(const InstallerRun&) const = default;
  friend void PrintTo(const InstallerRun& run, std::ostream* out) {
    *out << run.installer << " " << run.arguments;
  }
};

// An elevated launcher run carries exactly three arguments: --hidden-install, the installer path
// and one string holding the installer's own arguments. Any other shape decodes to an empty run,
// so a comparison shows it as a mismatch.
InstallerRun installer_run(const testing::FakeProcessLauncher::ElevatedRun& run) {
  const auto arguments = split_windows_arguments(run.parameters);
  if (arguments.size() != 3 || arguments[0] != "--hidden-install") return {};
  return {arguments[1], arguments[2]};
}

class PrerequisitesTest : public ::testing::Test {
 protected:
  // Runs the installation and gives the lines it logged.
  std::string install_runtimes() {
    testing::LogCapture log;
    profile.install_runtime_dependencies();
    return log.text();
  }
  std::vector<InstallerRun> installer_runs() const {
    std::vector<InstallerRun> runs;
    for (const auto& run : launcher.elevated_runs()) runs.push_back(installer_run(run));
    return runs;
  }
  // The two lines logged before any runtime is looked at.
  std::string header() const {
    return "Starting runtime dependency installation...\nInstall folder: " + install.string() + "\n";
  }
  // Answers the run of one installer file, by its name, with an exit code.
  void answer(const std::string& name, std::uint32_t exit_code) {
    // Every other installer exits with 0. Assigning replaces whatever answer on_elevated had
    // before.
    launcher.on_elevated = [name, exit_code](const auto& run) -> ElevatedRunResult {
      return installer_run(run).installer.filename() == name ? exit_code : 0u;
    };
  }

  testing::TempFolder folder;
  fs::path install = folder / "Korvash CE";
  fs::path temp = folder / "Temp";
  // Extraction target passed after /T:. The tests expect it removed after a successful setup.
  fs::path unpacked = temp / "directx_redist";
  testing::FakeProcessLauncher launcher;
  TaskRuntime pool;
  // The key is empty because these tests download nothing.
  KorvashProfile profile{install, temp, {.launcher = &launcher, .blocking_pool = &pool, .public_key = ""}};
};

TEST_F(PrerequisitesTest, SaysForEachMissingRuntimeThatItsInstallerIsNotThere) {
  // An empty install folder and no registry entries make each runtime report a missing installer,
  // and nothing runs elevated.
  EXPECT_EQ(install_runtimes(), header() +
                                    "DirectX installer not found in game folder. Skipping.\n"
                                    "VC++ Redistributable installer not found in game folder. Skipping.\n"
                                    ".NET Framework installer not found. Skipping.\n");
  EXPECT_TRUE(launcher.elevated_runs().empty());
}

TEST_F(PrerequisitesTest, SkipsTheRuntimesThatAreThere) {
  // The DLL under the fake system folder and the three registry entries are what the profile
  // checks for presence. Because of them, even the dotnetfx.exe present in the folder is not run.
  launcher.system32 = folder / "system32";
  write_file(folder / "system32" / "d3dx9_43.dll", "MZ");
  launcher.registry = {{kVcX64Key, 0}, {kVcX86Key, 1}, {kDotnetKey, 0}};
  write_file(install / "dotnetfx.exe", "MZ");

  EXPECT_EQ(install_runtimes(), header() +
                                    "DirectX already installed. Skipping.\n"
                                    "VC++ Redistributable already installed. Skipping.\n"
                                    ".NET Framework already installed. Skipping.\n");
  EXPECT_TRUE(launcher.elevated_runs().empty());
  // Both Visual C++ keys are always asked for.
  EXPECT_EQ(launcher.registry_queries(), (std::vector<std::string>{kVcX86Key, kVcX64Key, kDotnetKey}));
}

TEST_F(PrerequisitesTest, RunsTheFirstInstallerOfEachRuntimeSilently) {
  // Several installers per runtime are present, yet only one per runtime runs: the already
  // unpacked DXSETUP.exe is preferred over the redistributable archive, and VC_redist.x64.exe over
  // vcredist_x86.exe.
  for (const char* name : {"directxredist/DXSETUP.exe", "directx_Jun2010_redist.exe", "VC_redist.x64.exe",
                           "vcredist_x86.exe", "dotnetfx.exe"})
    write_file(install / name, "MZ");

  EXPECT_EQ(install_runtimes(), header() +
                                    "Installing DirectX (DXSETUP.exe)...\n"
                                    "DirectX installation successful.\n"
                                    "Installing VC++ Redistributable (VC_redist.x64.exe)...\n"
                                    "VC++ Redistributable installation successful.\n"
                                    "Installing .NET Framework...\n"
                                    ".NET Framework installation successful.\n");
  EXPECT_EQ(installer_runs(),
            (std::vector<InstallerRun>{{install / "directxredist" / "DXSETUP.exe", "/silent"},
                                       {install / "VC_redist.x64.exe", "/install /quiet /norestart"},
                                       {install / "dotnetfx.exe", "/q /norestart"}}));
}

TEST_F(PrerequisitesTest, ARefusedInstallerFailsOnlyItsRuntime) {
  write_file(install / "directxredist" / "DXSETUP.exe", "MZ");
  write_file(install / "vcredist_x86.exe", "MZ");
  write_file(install / "dotnetfx.exe", "MZ");
  // std::unexpected(1223) makes the elevated start itself fail, which is logged as a cancelled
  // permission prompt. 0xC0000005 is an exit code, printed in decimal as 3221225477 together with
  // the path and arguments.
  launcher.on_elevated = [](const auto& run) -> ElevatedRunResult {
    if (installer_run(run).installer.filename() == "DXSETUP.exe") return std::unexpected(1223u);
    return installer_run(run).installer.filename() == "dotnetfx.exe" ? 0xC0000005u : 0u;
  };

  // Each failure is logged for its own runtime, and the next runtime is still installed.
  EXPECT_EQ(install_runtimes(),
            header() +
                "Installing DirectX (DXSETUP.exe)...\n"
                "DirectX installation failed: Installation was cancelled — administrator permission is "
                "required to install.\n"
                "Installing VC++ Redistributable (vcredist_x86.exe)...\n"
                "VC++ Redistributable installation successful.\n"
                "Installing .NET Framework...\n"
                ".NET Framework installation failed: Installer exited with error code 3221225477.\nPath: " +
                (install / "dotnetfx.exe").string() + "\nArgs: /q /norestart\n");
}

TEST_F(PrerequisitesTest, UnpacksTheDirectXRedistributableAndRunsItsSetup) {
  write_file(install / "directx_Jun2010_redist.exe", "MZ");
  // Writing DXSETUP.exe into the unpack folder when the archive runs plays the part of extraction.
  // The profile then runs that setup with /silent and afterwards removes the folder.
  launcher.on_elevated = [this](const auto& run) -> ElevatedRunResult {
    if (installer_run(run).installer.filename() == "directx_Jun2010_redist.exe")
      write_file(unpacked / "DXSETUP.exe", "MZ");
    return 0u;
  };

  EXPECT_EQ(install_runtimes(), header() +
                                    "Installing DirectX (directx_Jun2010_redist.exe)...\n"
                                    "DirectX installation successful.\n"
                                    "VC++ Redistributable installer not found in game folder. Skipping.\n"
                                    ".NET Framework installer not found. Skipping.\n");
  EXPECT_EQ(installer_runs(), (std::vector<InstallerRun>{
                                  {install / "directx_Jun2010_redist.exe", "/Q /C /T:" + unpacked.string()},
                                  {unpacked / "DXSETUP.exe", "/silent"}}));
  EXPECT_FALSE(fs::exists(unpacked));
}

struct RedistributableCase {
  // Each case sets the archive's exit code and whether its run leaves DXSETUP.exe behind, plus the
  // setup's exit code. line builds the expected failure line from the archive and unpack paths,
  // and folder_stays says whether the unpack folder exists afterwards.
  const char* name;
  std::uint32_t redistributable_exit;
  bool leaves_setup;
  std::uint32_t setup_exit;
  std::string (*line)(const fs::path& redistributable, const fs::path& unpacked);
  bool folder_stays;

  friend void PrintTo(const RedistributableCase& c, std::ostream* out) { *out << c.name; }
};

class RedistributableFailureTest : public PrerequisitesTest,
                                   public ::testing::WithParamInterface<RedistributableCase> {};

TEST_P(RedistributableFailureTest, SaysWhatWentWrong) {
  const auto& c = GetParam();
  write_file(install / "directx_Jun2010_redist.exe", "MZ");
  // Only DXSETUP.exe returns setup_exit. Any other run is taken as the archive, which may write
  // DXSETUP.exe before returning its own exit code.
  launcher.on_elevated = [this, &c](const auto& run) -> ElevatedRunResult {
    if (installer_run(run).installer.filename() == "DXSETUP.exe") return c.setup_exit;
    if (c.leaves_setup) write_file(unpacked / "DXSETUP.exe", "MZ");
    return c.redistributable_exit;
  };

  EXPECT_EQ(install_runtimes(), header() + "Installing DirectX (directx_Jun2010_redist.exe)...\n" +
                                    c.line(install / "directx_Jun2010_redist.exe", unpacked) + "\n" +
                                    "VC++ Redistributable installer not found in game folder. Skipping.\n"
                                    ".NET Framework installer not found. Skipping.\n");
  EXPECT_EQ(fs::exists(unpacked), c.folder_stays);
}

// ExtractionFailed exits with 1 and keeps the unpack folder. NoSetupAfterExtraction exits with 0
// but leaves no setup behind. SetupFailed extracts, then the setup exits with 4. In the last two
// cases the folder is gone afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, RedistributableFailureTest,
    ::testing::Values(
        RedistributableCase{
            "ExtractionFailed", 1, false, 0,
            [](const fs::path& redistributable, const fs::path& unpacked) {
              return "DirectX extraction failed: Installer exited with error code 1.\nPath: " +
                     redistributable.string() + "\nArgs: /Q /C /T:" + unpacked.string();
            },
            true},
        RedistributableCase{
            "NoSetupAfterExtraction", 0, false, 0,
            [](const fs::path&, const fs::path&) {
              return std::string(
                  "DXSETUP.exe not found after extraction. DirectX may not have been installed.");
            },
            false},
        RedistributableCase{"SetupFailed", 0, true, 4,
                            [](const fs::path&, const fs::path& unpacked) {
                              return "DirectX DXSETUP failed: Installer exited with error code 4.\nPath: " +
                                     (unpacked / "DXSETUP.exe").string() + "\nArgs: /silent";
                            },
                            false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace korvash::k7
