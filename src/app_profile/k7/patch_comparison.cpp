#include "app_profile/k7/patch_comparison.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "utils/file_sha256.hpp"
#include "utils/relative_path.hpp"

namespace korvash::k7 {
namespace {

namespace fs = std::filesystem;

struct Candidate {
  const std::string* path;
  const ManifestFile* file;
  fs::path target;
};

// What was found at a candidate's target: nothing (none), its digest, or why it could not be hashed.
using Finding = Result<std::optional<std::string>>;

Finding examine(const fs::path& target) {
  std::error_code error;
  if (!fs::exists(target, error)) return std::nullopt;
  auto digest = file_sha256(target);
  if (!digest) return fail(std::move(digest.error()));
  return std::move(*digest);
}

// Examines every candidate on a pool of threads sized to the cores, the calling thread among them. Each
// finding lands in the candidate's own slot, so the order of the walk is kept whatever order the work
// finishes in.
std::vector<Finding> examine_all(const std::vector<Candidate>& candidates) {
  std::vector<Finding> findings(candidates.size());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t i = next++; i < candidates.size(); i = next++)
      findings[i] = examine(candidates[i].target);
  };

  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(cores, candidates.size()) - (candidates.empty() ? 0 : 1);
  std::vector<std::jthread> pool;
  pool.reserve(helpers);
  try {
    for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer helpers than cores only slows the work down; the calling thread does what is left.
  }
  work();
  return findings;
}

}  // namespace

Result<PatchQueue> compare_with_manifest(const fs::path& game_dir, const Manifest& manifest) {
  PatchQueue queue;
  std::vector<Candidate> candidates;
  candidates.reserve(manifest.files.size());
  for (const auto& [path, file] : manifest.files) {
    auto target = join_relative_path(game_dir, path);
    if (!target) {
      queue.refused.push_back(path);
      continue;
    }
    candidates.push_back({&path, &file, std::move(*target)});
  }

  std::vector<Finding> findings = examine_all(candidates);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Finding& found = findings[i];
    if (!found) return fail(std::move(found.error()));
    Candidate& candidate = candidates[i];
    if (*found == candidate.file->sha256) continue;
    queue.files.push_back(
        {*candidate.path, std::move(candidate.target), candidate.file->sha256, candidate.file->size});
    queue.total_size += candidate.file->size;
  }
  return queue;
}

}  // namespace korvash::k7
