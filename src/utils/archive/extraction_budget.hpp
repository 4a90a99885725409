#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvash {

// Bounds on what unpacking one archive may write, so that a small download cannot fill the disk or bury
// a folder under entries. Game and mod archives stay far inside them; archives made to do harm go far
// past them.
inline constexpr std::uint64_t max_archive_entries = 200'000;
// Unpacked bytes per byte of the archive: games and mods compress a few times over, never a hundred.
inline constexpr std::uint64_t max_compression_ratio = 100;
// Unpacking this much is allowed whatever the ratio, so that a small package of plain text passes.
inline constexpr std::uint64_t ratio_free_bytes = std::uint64_t{16} << 20;
// Left free on the disk after unpacking, for the system and the player.
inline constexpr std::uint64_t free_space_margin = std::uint64_t{64} << 20;

// Fails when an archive holds `count` entries, more than one may hold.
Result<> check_entry_count(std::uint64_t count);

// Counts what one archive's unpacking writes against those bounds. Sizes that headers declare are
// checked before an entry is written, since refusing early spares the disk, and the bytes really
// written are checked as they go, since headers can lie.
class ExtractionBudget {
 public:
  // For an archive of `archive_size` bytes unpacked into `folder` (named in the texts), on a file system
  // with `free_space` bytes left to write (none: not known).
  ExtractionBudget(std::uint64_t archive_size, std::optional<std::uint64_t> free_space, std::string folder);

  // One more entry, whose header declares `declared_size` bytes (0 for none).
  Result<> admit_entry(std::uint64_t declared_size);
  // Bytes written, or added to a file's length.
  Result<> spend(std::uint64_t bytes);

 private:
  Result<> check(std::uint64_t total) const;

  std::uint64_t archive_size_;
  std::uint64_t ratio_limit_;
  std::optional<std::uint64_t> free_space_;
  std::string folder_;
  std::uint64_t entries_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace korvash
