#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app_profile/manifest.hpp"
#include "base/result.hpp"

namespace korvash::k7 {

// A listed file that is missing from the game folder or differs from its manifest entry.
struct QueuedFile {
  std::string path;              // as the manifest writes it
  std::filesystem::path target;  // where it belongs below the game folder
  std::string sha256;
  std::uint64_t size = 0;
};

// What a patch run has to do, in the order the comparison met the manifest's entries.
struct PatchQueue {
  std::vector<QueuedFile> files;
  std::vector<std::string> refused;  // paths that would leave the game folder
  std::uint64_t total_size = 0;      // the sum of the queued files' sizes
};

// Compares the game folder with the manifest: a refused path is set aside, a missing file is queued, and a
// present one is queued when its digest differs. The first file that cannot be hashed, in the manifest's
// order, fails the comparison with the hashing error. Files are hashed on one thread per core; the result
// is the one a walk through the entries one by one would give.
Result<PatchQueue> compare_with_manifest(const std::filesystem::path& game_dir, const Manifest& manifest);

}  // namespace korvash::k7
