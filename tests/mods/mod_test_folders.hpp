#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/state.hpp"
#include "support/failing_file_ops.hpp"
#include "support/launcher_state.hpp"
#include "support/temp_folder.hpp"

namespace korvash::testing {

// An initialised launcher state in a temporary folder, with the mods folder and the game folder of the
// edition "latest" made.
class ModFolderTest : public ::testing::Test {
 protected:
  ModFolderTest() {
    set_launcher_folders(state, base.path());
    std::filesystem::create_directories(mods);
    std::filesystem::create_directories(game);
  }

  void stage(const std::string& mod_id, const std::string& name, std::string_view content) {
    write_file(mods / mod_id / name, content);
  }
  void place(const std::string& name, std::string_view content) { write_file(game / name, content); }
  std::map<std::string, std::string> game_files() const { return snapshot(game); }

  // The commands get `ops` in place of the system's file operations until the returned guard ends.
  [[nodiscard]] auto use_file_ops(FileOps& ops) {
    file_ops = &ops;
    const auto back_to_the_systems = [](ModFolderTest* test) { test->file_ops = &system_file_ops(); };
    return std::unique_ptr<ModFolderTest, decltype(back_to_the_systems)>(this, back_to_the_systems);
  }

  // Runs `run` with the n-th file operation failing, for n = 1, 2, ... until a run succeeds. A failed
  // run must leave everything below the temporary folder as it was. Gives the number of failed runs.
  // Only the last `cleanup_steps` steps (dropping what was replaced, say) may fail without failing the
  // command.
  int expect_every_failure_rolls_back(const std::function<bool()>& run, int cleanup_steps = 1) {
    const auto before = snapshot(base.path());
    for (int n = 1; n < 1000; ++n) {
      FailingFileOps ops(n);
      const auto scoped = use_file_ops(ops);
      if (run()) {
        EXPECT_LT(ops.calls(), n + cleanup_steps);
        return n - 1;
      }
      EXPECT_EQ(snapshot(base.path()), before) << "with operation " << n << " failing";
    }
    ADD_FAILURE() << "never succeeded";
    return 0;
  }

  TempFolder base;
  StatePtr shared_state = std::make_shared<State>();
  State& state = *shared_state;
  const std::filesystem::path mods = base / "Korvash" / "Launcher" / "mods" / "latest";
  const std::filesystem::path game = base / "Korvash CE" / "game";
  // The file operations the tests hand to the commands.
  FileOps* file_ops = &system_file_ops();
};

}  // namespace korvash::testing
