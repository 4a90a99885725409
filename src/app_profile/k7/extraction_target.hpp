#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "platform/result.hpp"
#include "platform/unique_fd.hpp"
#include "utils/file_handle.hpp"

namespace korvash::k7 {

// The folder an archive is unpacked into. Every entry is created below it and nowhere else: paths
// are relative (as `join_relative_path` gives them) and are walked one folder at a time without
// following any link, so a link already in the folder never redirects a write, and a link is only made
// when its target stays below the folder. An existing file or link at an entry's place is replaced;
// an existing folder is kept.
class ExtractionTarget {
 public:
  static Result<ExtractionTarget> open(const std::filesystem::path& folder);

  Result<> make_folder(const std::filesystem::path& relative);
  // A new, empty file for writing; folders on its way are created.
  Result<File> create_file(const std::filesystem::path& relative, mode_t mode);
  Result<> make_symlink(const std::filesystem::path& relative, std::string_view target);
  // A second name for the file `existing`, which must be a plain file already in the folder.
  Result<> make_hard_link(const std::filesystem::path& relative, const std::filesystem::path& existing);

 private:
  explicit ExtractionTarget(platform::UniqueFd root) : root_(std::move(root)) {}

  Result<platform::UniqueFd> walk(const std::filesystem::path& folder, bool create) const;
  // The folder that will hold `relative`, created when missing. Entries come grouped by folder, so the
  // last one stays open.
  Result<int> parent_of(const std::filesystem::path& relative);

  platform::UniqueFd root_;
  std::filesystem::path open_parent_;
  platform::UniqueFd open_parent_fd_;
};

}  // namespace korvash::k7
