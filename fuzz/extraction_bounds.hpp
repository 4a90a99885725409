#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_check.hpp"

namespace korvash::fuzz {

// A few bytes of zstd or bzip2 can stand for gigabytes; a cap on the size of any file written keeps
// such an input from filling the disk (the write fails instead, which the extraction reports).
inline void bound_written_file_size() {
  constexpr rlim_t cap = 64 << 20;
  const rlimit limit{cap, cap};
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Nothing below `folder` is a link whose target lies outside it.
inline void require_links_stay_below(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const auto root = fs::canonical(folder);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_symlink()) continue;
    std::error_code loops;
    const auto target = fs::weakly_canonical(entry.path(), loops);
    // A loop of links leads nowhere, so nowhere outside either.
    if (loops) continue;
    const auto below = target.lexically_relative(root);
    require(!below.empty() && *below.begin() != "..", "a link made by an extraction stays below its folder");
  }
}

// The names directly in `folder`, sorted.
inline std::string listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::ranges::sort(names);
  std::string joined;
  for (const auto& name : names) joined += name + "/";
  return joined;
}

}  // namespace korvash::fuzz
