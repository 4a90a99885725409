#include "platform/process_launcher.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/scoped_env.hpp"
#include "support/temp_folder.hpp"

namespace korvash::platform {
namespace {

namespace fs = std::filesystem;

// Programs written by the tests as shell scripts; each records its arguments, one per line, into the file
// named by RECORD and exits with a code of the test's choosing.
class ProcessLauncherTest : public ::testing::Test {
 protected:
  void write_program(const fs::path& path, int exit_code, std::string_view header = "#!/bin/sh\n") {
    testing::write_file(path, std::string(header) +
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\nexit " +
                                  std::to_string(exit_code) + "\n");
    ::chmod(path.c_str(), 0755);
  }
  std::vector<std::string> recorded() const {
    std::vector<std::string> lines;
    std::string text = testing::read_file(record);
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // Wine, played by a script, in a folder that is the whole PATH.
  void install_wine(int exit_code) { write_program(bin / "wine", exit_code); }

  testing::TempFolder folder;
  fs::path bin = folder / "bin";
  fs::path record = folder / "record";
  testing::ScopedEnv record_variable{"RECORD", record.string()};
  testing::ScopedEnv path_variable{"PATH", bin.string()};
  testing::ScopedEnv prefix{"WINEPREFIX", (folder / "prefix").string()};
  ProcessLauncher& launcher = system_process_launcher();
};

TEST_F(ProcessLauncherTest, AnElevatedRunIsAPlainStartWithTheParametersSplit) {
  write_program(folder / "setup", 2);

  const auto run =
      launcher.run_elevated(folder / "setup", R"(/S "/D=/games/Korvash CE" "")", WindowMode::shown);

  EXPECT_EQ(run, ElevatedRunResult(2u));
  EXPECT_EQ(recorded(), (std::vector<std::string>{"/S", "/D=/games/Korvash CE", ""}));
}

TEST_F(ProcessLauncherTest, AnElevatedRunThatCannotStartGivesTheSystemsCode) {
  EXPECT_EQ(launcher.run_elevated(folder / "missing", "", WindowMode::hidden),
            ElevatedRunResult(std::unexpected(static_cast<std::uint32_t>(ENOENT))));
  EXPECT_EQ(launcher.run_hidden(folder / "missing", ""), std::nullopt);
}

TEST_F(ProcessLauncherTest, AWindowsProgramRunsThroughWine) {
  install_wine(4);
  // A file that begins like a Windows program; only Wine could run it.
  testing::write_file(folder / "setup.exe", "MZ\x90\x00");

  EXPECT_EQ(launcher.run_hidden(folder / "setup.exe", "/S"), 4u);
  EXPECT_EQ(recorded(), (std::vector<std::string>{(folder / "setup.exe").string(), "/S"}));
}

TEST_F(ProcessLauncherTest, TheRegistryIsAskedThroughWine) {
  install_wine(0);
  fs::create_directories(folder / "prefix");
  const std::string key = R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full)";

  EXPECT_EQ(launcher.run_registry_query(key), 0u);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"reg", "query", key}));
}

TEST_F(ProcessLauncherTest, WithoutWineOrItsPrefixNoRegistryAnswers) {
  fs::create_directories(folder / "prefix");
  EXPECT_EQ(launcher.run_registry_query("HKEY_LOCAL_MACHINE\\SOFTWARE"), std::nullopt);

  // Wine is there but has never been set up: asking would make it build a prefix.
  install_wine(0);
  fs::remove(folder / "prefix");
  EXPECT_EQ(launcher.run_registry_query("HKEY_LOCAL_MACHINE\\SOFTWARE"), std::nullopt);
  EXPECT_FALSE(fs::exists(record));
}

TEST_F(ProcessLauncherTest, System32IsInsideTheWinePrefix) {
  EXPECT_EQ(launcher.system32_dir(), folder / "prefix" / "drive_c" / "windows" / "system32");

  const testing::ScopedEnv no_prefix("WINEPREFIX", std::nullopt);
  const testing::ScopedEnv home("HOME", folder.path().string());
  EXPECT_EQ(launcher.system32_dir(), folder / ".wine" / "drive_c" / "windows" / "system32");
}

}  // namespace
}  // namespace korvash::platform
