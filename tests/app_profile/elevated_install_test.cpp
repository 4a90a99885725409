/*
 * Tests the elevated installer run against FakeProcessLauncher. run_elevated_hidden_install
 * restarts the current executable with --hidden-install, passes the quoted installer path and
 * argument string in a hidden window, and maps the fake's ElevatedRunResult to a Result.
 * run_elevated_installer_task does the same wait on the TaskRuntime pool and first refuses a path
 * that is not valid text.
 */
#include "app_profile/elevated_install.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "platform/executable_path.hpp"
#include "support/fake_process_launcher.hpp"

namespace korvash {
namespace {

using platform::ElevatedRunResult;

// Both strings contain spaces, so the expected command line shows that each is quoted as one
// argument.
constexpr const char* kInstaller = "/tmp/My Downloads/KorvashCEInstall.exe";
constexpr const char* kArguments = "/S /D=/games/Korvash CE";

struct OutcomeCase {
  const char* name;
  // What the fake returns for the elevated run: an exit code, nullopt for nothing to wait for, or
  // an unexpected Windows error.
  ElevatedRunResult run;
  Result<> expected;

  friend void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }
};

class ElevatedInstallOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {
 protected:
  testing::FakeProcessLauncher launcher;
};

TEST_P(ElevatedInstallOutcomeTest, StartsTheLauncherItselfInHiddenInstallMode) {
  // Every elevated run in this test answers with the case's result, whatever was asked.
  launcher.on_elevated = [run = GetParam().run](const auto&) { return run; };

  EXPECT_EQ(run_elevated_hidden_install(launcher, kInstaller, kArguments), GetParam().expected);

  const auto runs = launcher.elevated_runs();
  ASSERT_EQ(runs.size(), 1u);
  // The program started is the running launcher itself, not the installer it installs.
  EXPECT_EQ(runs[0].program, *platform::current_executable_path());
  EXPECT_EQ(runs[0].parameters,
            R"(--hidden-install "/tmp/My Downloads/KorvashCEInstall.exe" "/S /D=/games/Korvash CE")");
  EXPECT_EQ(runs[0].window, platform::WindowMode::hidden);
}

// An exit code of 0 and nullopt both count as success. Error 1223 is read as the player declining
// elevation. Another error, such as 740, is a failed launch that quotes the code. A nonzero exit
// code is printed as an unsigned decimal, so 0xC0000005 reads 3221225477.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElevatedInstallOutcomeTest,
    ::testing::Values(
        OutcomeCase{"ExitCodeZero", 0u, {}}, OutcomeCase{"NothingToWaitFor", std::nullopt, {}},
        OutcomeCase{"ElevationDeclined", std::unexpected(1223u),
                    fail("Installation was cancelled — administrator permission is required to install.")},
        OutcomeCase{"StartRefused", std::unexpected(740u),
                    fail("Failed to launch with elevation (Windows error 740).\nPath: /tmp/My "
                         "Downloads/KorvashCEInstall.exe\nArgs: /S /D=/games/Korvash CE")},
        OutcomeCase{
            "InstallerFailed", 2u,
            fail("Installer exited with error code 2.\nPath: /tmp/My Downloads/KorvashCEInstall.exe\nArgs: "
                 "/S /D=/games/Korvash CE")},
        OutcomeCase{"InstallerCrashed", 0xC0000005u,
                    fail("Installer exited with error code 3221225477.\nPath: /tmp/My "
                         "Downloads/KorvashCEInstall.exe\nArgs: /S /D=/games/Korvash CE")}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ElevatedInstallTaskTest, WaitsOnThePoolAndPassesTheOutcomeOn) {
  testing::FakeProcessLauncher launcher;
  TaskRuntime pool;
  std::thread::id waited_on;
  // Records which thread the elevated run happens on, and answers with exit code 5.
  launcher.on_elevated = [&waited_on](const auto&) -> ElevatedRunResult {
    waited_on = std::this_thread::get_id();
    return 5u;
  };

  const auto installed = run_elevated_installer_task(launcher, pool, kInstaller, kArguments);

  EXPECT_EQ(installed,
            fail("Installer exited with error code 5.\nPath: /tmp/My Downloads/KorvashCEInstall.exe\nArgs: "
                 "/S /D=/games/Korvash CE"));
  // A non-default id shows the fake was called, and differing from the test's own thread shows the
  // wait ran on the pool.
  EXPECT_NE(waited_on, std::thread::id());
  EXPECT_NE(waited_on, std::this_thread::get_id());
}

TEST(ElevatedInstallTaskTest, RefusesAnInstallerPathThatIsNotText) {
  testing::FakeProcessLauncher launcher;
  TaskRuntime pool;

  // The refusal comes before any elevated run is started.
  EXPECT_EQ(run_elevated_installer_task(launcher, pool, "/tmp/\xff.exe", "/S"), fail("Invalid path"));
  EXPECT_TRUE(launcher.elevated_runs().empty());
}

}  // namespace
}  // namespace korvash
