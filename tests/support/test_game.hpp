#pragma once

#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include "support/process_watch.hpp"
#include "support/temp_folder.hpp"

namespace korvash::testing {

// Puts the test game at `exe` and tells it what to do ("run", "exit N", "quit N" or "child").
inline void install_test_game(const std::filesystem::path& exe, std::string_view behaviour) {
  std::filesystem::create_directories(exe.parent_path());
  std::filesystem::copy_file(KORVASH_TEST_GAME, exe, std::filesystem::copy_options::overwrite_existing);
  write_file(exe.parent_path() / "test_game.txt", behaviour);
}

// The process ids the test games in `folder` wrote, one per start.
inline std::vector<long> game_starts(const std::filesystem::path& folder) {
  std::istringstream lines(read_file(folder / "starts.txt"));
  std::vector<long> ids;
  for (long id = 0; lines >> id;) ids.push_back(id);
  return ids;
}

}  // namespace korvash::testing
