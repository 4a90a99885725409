/*
 * Enforces the unpacking bounds of one archive and words the failures shown to the player. The
 * constructor fixes the ratio limit once: it is never below ratio_free_bytes, and it saturates
 * instead of overflowing. admit_entry counts an entry and tests its declared size on top of what
 * was already written. spend adds the bytes really written to the running total. Both go through
 * check, which tests the ratio first and then the free space less its margin.
 */
#include "utils/archive/extraction_budget.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace korvash {
namespace {

// As the player's file manager gives sizes.
std::string size_text(std::uint64_t bytes) {
  constexpr const char* units[] = {"KB", "MB", "GB", "TB"};
  if (bytes < 1024) return fmt::format("{} bytes", bytes);
  // Example: 3,221,225,472 bytes gives 3145728 KB, then 3072 MB, then "3.0 GB".
  auto value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(units)) {
    value /= 1024;
    ++unit;
  }
  return fmt::format("{:.1f} {}", value, units[unit]);
}

constexpr const char* kMadeToHarm = "It may be damaged, or made to fill the disk.";

}  // namespace

Result<> check_entry_count(std::uint64_t count) {
  if (count <= max_archive_entries) return {};
  return fail(
      fmt::format("Unpacking stopped: the archive holds more than {} entries, far more than any game "
                  "or mod has. {}",
                  max_archive_entries, kMadeToHarm));
}

// Example: a 1 MB archive may unpack to 100 MB, while a 10 KB one gets the 16 MB floor.
ExtractionBudget::ExtractionBudget(std::uint64_t archive_size, std::optional<std::uint64_t> free_space,
                                   std::string folder)
    : archive_size_(archive_size),
      ratio_limit_(std::max(ratio_free_bytes,
                            archive_size > std::numeric_limits<std::uint64_t>::max() / max_compression_ratio
                                ? std::numeric_limits<std::uint64_t>::max()
                                : archive_size * max_compression_ratio)),
      free_space_(free_space),
      folder_(std::move(folder)) {}

Result<> ExtractionBudget::check(std::uint64_t total) const {
  if (total > ratio_limit_) {
    return fail(
        fmt::format("Unpacking stopped: the archive unpacks to more than {} times its size of {}, far "
                    "more than any game or mod does. {}",
                    max_compression_ratio, size_text(archive_size_), kMadeToHarm));
  }
  // The margin is taken from the free space without going below zero, so with 50 MB free any
  // nonzero total fails.
  if (free_space_ && total > *free_space_ - std::min(*free_space_, free_space_margin)) {
    return fail(
        fmt::format("Unpacking stopped: the files need more space than the disk holding {} has free ({} "
                    "free, of which {} "
                    "stay free for the system).\nFree some space on that disk and try again.",
                    folder_, size_text(*free_space_), size_text(free_space_margin)));
  }
  return {};
}

Result<> ExtractionBudget::admit_entry(std::uint64_t declared_size) {
  // The entry is counted before the test, so the 200,001st entry fails even when it is a folder.
  if (auto counted = check_entry_count(++entries_); !counted) return counted;
  // A declared size beyond every bound cannot overflow the sum into a small one.
  return check(written_ + std::min(declared_size, std::numeric_limits<std::uint64_t>::max() - written_));
}

Result<> ExtractionBudget::spend(std::uint64_t bytes) {
  // The sum saturates at the largest value instead of wrapping.
  written_ += std::min(bytes, std::numeric_limits<std::uint64_t>::max() - written_);
  return check(written_);
}

}  // namespace korvash
