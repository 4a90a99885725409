// Deploys a mod whose archives total 1 GiB with enable_mod and copies the same files with cp, in turns
// within one run, and prints how cp's time compares: a ratio of 1 means as fast as cp.

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "mods/deploy_mod.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kArchives = 8;
constexpr std::size_t kArchiveSize = std::size_t{128} << 20;
constexpr int kRounds = 5;
constexpr double kTarget = 0.9;

// Bytes that no file system can store more cleverly than as they are.
void write_archive(const fs::path& path, std::uint64_t seed) {
  std::vector<std::uint64_t> block((std::size_t{1} << 20) / sizeof(std::uint64_t));
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < kArchiveSize; written += block.size() * sizeof(std::uint64_t)) {
    for (auto& word : block) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      word = seed;
    }
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
  }
}

// Runs the program with its arguments, without a shell, and waits for it.
bool run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes what the last round left in the page cache to the disk and removes it, so that no round pays
// for another's write-back.
void settle(const std::vector<fs::path>& folders) {
  for (const auto& folder : folders) fs::remove_all(folder);
  ::sync();
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "korvash-enable-mod-bench";
  fs::remove_all(work);
  korvash::State state;
  {
    auto fields = state.write();
    fields->base_dir = work;
    fields->launcher_dir = work / "Korvash" / "Launcher";
  }
  const auto staging = work / "Korvash" / "Launcher" / "mods" / "latest" / "bench";
  const auto game = work / "Korvash CE" / "game";
  const auto copied = work / "cp";
  fs::create_directories(staging);
  std::vector<std::string> cp_command = {"cp"};
  for (int i = 0; i < kArchives; ++i) {
    const auto archive = staging / fmt::format("resourcesBench{}.k7z", i);
    write_archive(archive, 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(i));
    cp_command.push_back(archive.string());
  }
  cp_command.push_back(copied.string() + "/");

  std::vector<double> enable_times;
  std::vector<double> cp_times;
  for (int round = 0; round < kRounds; ++round) {
    // Taking turns at going first evens out what the cache and the disk do between the two.
    for (int turn = 0; turn < 2; ++turn) {
      settle({game, copied});
      if ((round + turn) % 2 == 0) {
        const auto start = Clock::now();
        auto deployed =
            korvash::enable_mod(state, korvash::system_file_ops(), "latest", "bench", 1, std::nullopt);
        enable_times.push_back(seconds_since(start));
        if (!deployed) {
          fmt::print(stderr, "enable_mod failed: {}\n", deployed.error());
          return 2;
        }
      } else {
        fs::create_directories(copied);
        const auto start = Clock::now();
        if (!run(cp_command)) {
          fmt::print(stderr, "cp failed\n");
          return 2;
        }
        cp_times.push_back(seconds_since(start));
      }
    }
  }
  settle({work});

  const double enable_time = median(enable_times);
  const double cp_time = median(cp_times);
  const double ratio = cp_time / enable_time;
  fmt::print(
      "enable_mod of {} archives, {} MiB in all: median {:.3f} s; cp of the same files: median {:.3f} s\n",
      kArchives, kArchives * (kArchiveSize >> 20), enable_time, cp_time);
  fmt::print("speed of enable_mod relative to cp: {:.2f} (target at least {:.1f})\n", ratio, kTarget);
  return ratio >= kTarget ? 0 : 1;
}
