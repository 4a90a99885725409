#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/process_launcher.hpp"

namespace korvash::testing {

// A process launcher that starts nothing. It keeps every elevated run and registry query, answers each
// elevated run through `on_elevated` (exit code 0 unless a test says otherwise) and plays a system
// whose registry holds the keys in `registry`. Runs may come from any thread.
class FakeProcessLauncher : public platform::ProcessLauncher {
 public:
  struct ElevatedRun {
    std::filesystem::path program;
    std::string parameters;
    platform::WindowMode window = platform::WindowMode::hidden;
  };

  platform::ElevatedRunResult run_elevated(const std::filesystem::path& program, std::string_view parameters,
                                           platform::WindowMode window) override {
    ElevatedRun run{program, std::string(parameters), window};
    std::function<platform::ElevatedRunResult(const ElevatedRun&)> answer;
    {
      std::lock_guard lock(mutex_);
      elevated_runs_.push_back(run);
      answer = on_elevated;
    }
    return answer(run);
  }

  std::optional<std::uint32_t> run_hidden(const std::filesystem::path&, std::string_view) override {
    return std::nullopt;
  }

  // A key in `registry` answers with its exit code; any other key as a program that could not start.
  std::optional<std::uint32_t> run_registry_query(std::string_view key) override {
    std::lock_guard lock(mutex_);
    registry_queries_.emplace_back(key);
    const auto found = registry.find(std::string(key));
    if (found == registry.end()) return std::nullopt;
    return found->second;
  }

  std::optional<std::filesystem::path> system32_dir() override { return system32; }

  // Games are not started here either.
  std::expected<platform::StartedProcess, platform::StartFailure> start_game(
      const std::filesystem::path&, const std::filesystem::path&) override {
    return std::unexpected(platform::StartFailure{kNotStarted, "The fake launcher starts no games."});
  }
  std::expected<platform::StartedProcess, std::uint32_t> start_game_elevated(
      const std::filesystem::path&, const std::filesystem::path&) override {
    return std::unexpected(kNotStarted);
  }
  Result<> start_watcher(std::move_only_function<void()>) override {
    return fail("The fake launcher starts no threads.");
  }

  std::vector<ElevatedRun> elevated_runs() const {
    std::lock_guard lock(mutex_);
    return elevated_runs_;
  }
  std::vector<std::string> registry_queries() const {
    std::lock_guard lock(mutex_);
    return registry_queries_;
  }

  // ERROR_FILE_NOT_FOUND, for the starts the fake refuses.
  static constexpr std::uint32_t kNotStarted = 2;

  // Set before the code under test runs.
  std::function<platform::ElevatedRunResult(const ElevatedRun&)> on_elevated =
      [](const ElevatedRun&) -> platform::ElevatedRunResult { return 0u; };
  std::map<std::string, std::uint32_t> registry;
  std::optional<std::filesystem::path> system32;

 private:
  mutable std::mutex mutex_;
  std::vector<ElevatedRun> elevated_runs_;
  std::vector<std::string> registry_queries_;
};

}  // namespace korvash::testing
