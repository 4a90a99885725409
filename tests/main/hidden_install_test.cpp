#include "main/hidden_install.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/windows_command_line.hpp"
#include "support/child_process.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

// How the stand-in installer was started.
struct Record {
  bool session_leader = false;
  std::string display;
  std::string wayland_display;
  std::vector<std::string> arguments;
};

// Splits the record at each NUL. Each field is expected to end with one: "1\0-\0-\0/S\0" gives
// "1", "-", "-", "/S".
Record read_record(const fs::path& file) {
  std::vector<std::string> fields;
  const std::string content = testing::read_file(file);
  for (std::size_t start = 0; start < content.size();) {
    const std::size_t end = content.find('\0', start);
    fields.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  // A record with fewer than the three fixed fields gives a default Record with session_leader
  // false.
  if (fields.size() < 3) return {};
  // The first three fields are the session-leader mark, DISPLAY and WAYLAND_DISPLAY; the rest are
  // arguments.
  return {fields[0] == "1", fields[1], fields[2], {fields.begin() + 3, fields.end()}};
}

class HiddenInstallTest : public ::testing::Test {
 protected:
  testing::TempFolder folder;
  fs::path record = folder / "record";
  testing::ScopedEnv record_file{"KORVASH_RECORD_FILE", record.string()};
  testing::ScopedEnv display{"DISPLAY", ":42"};
  testing::ScopedEnv wayland_display{"WAYLAND_DISPLAY", "wayland-7"};
};

TEST_F(HiddenInstallTest, RunsTheInstallerOutOfSightAndPassesItsExitCodeOn) {
  // The install path contains a space, which splits it into two arguments below.
  const std::string arguments = "/S /D=" + (folder / "Korvash CE").string();

  EXPECT_EQ(hidden_install(KORVASH_RECORD_ARGS_PROGRAM, arguments), 3);

  const Record started = read_record(record);
  EXPECT_TRUE(started.session_leader);
  EXPECT_EQ(started.display, "-");
  EXPECT_EQ(started.wayland_display, "-");
  // The text after the installer's path is the installer's command line as it stands.
  EXPECT_EQ(started.arguments, (std::vector<std::string>{"/S", "/D=" + (folder / "Korvash").string(), "CE"}));
}

TEST_F(HiddenInstallTest, ExitsWithOneWhenTheInstallerCannotStart) {
  // The program cannot be started, so 1 is returned and no record is written.
  EXPECT_EQ(hidden_install((folder / "missing.exe").string(), "/S"), 1);
  EXPECT_FALSE(fs::exists(record));
}

// The whole path: the launcher starts a second copy of itself, which runs the installer. The argument
// texts are those a plain pair of quotes would break: a quote inside, a backslash at the end.
class HiddenInstallSelfStartTest : public HiddenInstallTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(HiddenInstallSelfStartTest, TheInstallerGetsTheArgumentTextIntactAndItsExitCodeComesBack) {
  const std::string arguments = GetParam();
  const fs::path result = folder / "result";

  // The whole argument text is passed as one argument after the host, the mode, the result file
  // and the installer path.
  const auto run = testing::run_program(
      {KORVASH_HIDDEN_INSTALL_HOST, "elevate", result.string(), KORVASH_RECORD_ARGS_PROGRAM, arguments});

  // The program's output is printed if it fails.
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(testing::read_file(result), std::string("Installer exited with error code 3.\nPath: ") +
                                            KORVASH_RECORD_ARGS_PROGRAM + "\nArgs: " + arguments);
  const Record started = read_record(record);
  EXPECT_TRUE(started.session_leader);
  EXPECT_EQ(started.display, "-");
  // The expected arguments come from splitting the same text by Windows rules.
  EXPECT_EQ(started.arguments, split_windows_arguments(arguments));
}

// The empty text checks that the installer gets no arguments at all.
INSTANTIATE_TEST_SUITE_P(ArgumentTexts, HiddenInstallSelfStartTest,
                         ::testing::Values("/S /D=/games/Korvash CE", R"(/S /D=C:\)",
                                           R"(say "hello there" \"x\")", ""));

}  // namespace
}  // namespace korvash
