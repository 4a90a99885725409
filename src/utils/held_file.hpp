#pragma once

#include <filesystem>

#include "platform/unique_fd.hpp"

namespace korvash {

// What a path names (a link itself, not what it points to), held open so that it outlives the removal
// of its name. The blocks of a removed file are given back at its last close, which on some disks
// (discards sent at once) takes as long as writing them; `release_in_background` closes on a thread of
// its own so that the caller need not wait for it. Holds nothing when the path cannot be opened.
class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& path);
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  // Closes here, unless released.
  ~HeldFile() = default;

  // Closes on a thread of its own; here, when no thread is to be had.
  void release_in_background();

 private:
  platform::UniqueFd file_;
};

}  // namespace korvash
