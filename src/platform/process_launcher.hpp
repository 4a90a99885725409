#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "platform/game_process.hpp"

namespace korvash::platform {

// The system's error code when the player declined the elevation prompt.
inline constexpr std::uint32_t kElevationDeclined = 1223;

enum class WindowMode { hidden, shown };

// How an elevated run ended: with the program's exit code; with none when the system handed the start
// to a program already running, so there was nothing to wait for; or, as the error, with the system's
// code for why the program could not be started.
using ElevatedRunResult = std::expected<std::optional<std::uint32_t>, std::uint32_t>;

// Runs the installers of the game and of its runtimes, and answers what the runtime checks ask of the
// system those programs install into. Every run blocks its caller until the program has ended, without
// a time limit. Exit codes are the programs' own, unsigned. Starts the game, which is not waited for.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;

  // Starts `program` with administrator rights, `parameters` being the text of its Windows command line
  // after the program (empty for none), and waits for it.
  virtual ElevatedRunResult run_elevated(const std::filesystem::path& program, std::string_view parameters,
                                         WindowMode window) = 0;

  // Starts `program` where it can show nothing, in a session of its own, `arguments` being the text of
  // its Windows command line after the program, and waits for it. None when it could not be started.
  virtual std::optional<std::uint32_t> run_hidden(const std::filesystem::path& program,
                                                  std::string_view arguments) = 0;

  // Runs the system's registry query program as `reg query <key>`, its output kept out of view. Its
  // exit code, or none when it could not be started.
  virtual std::optional<std::uint32_t> run_registry_query(std::string_view key) = 0;

  // The Windows System32 folder; none when the system has none to look in.
  virtual std::optional<std::filesystem::path> system32_dir() = 0;

  // Starts a game and returns at once: `program` without arguments, in `working_folder`, with the
  // launcher's environment, as the leader of a process group of its own. A Windows program goes through
  // Wine when Wine is there.
  virtual std::expected<StartedProcess, StartFailure> start_game(
      const std::filesystem::path& program, const std::filesystem::path& working_folder) = 0;

  // The same through the shell with administrator rights. The error is the system's code
  // (`kElevationDeclined` when the player declined).
  virtual std::expected<StartedProcess, std::uint32_t> start_game_elevated(
      const std::filesystem::path& program, const std::filesystem::path& working_folder) = 0;

  // Runs `body` on a new detached thread, such as the one that watches a game. The error is the
  // system's text.
  virtual Result<> start_watcher(std::move_only_function<void()> body) = 0;
};

// The launcher of the system the program runs on.
ProcessLauncher& system_process_launcher();

}  // namespace korvash::platform
