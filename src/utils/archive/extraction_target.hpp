#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/unique_fd.hpp"
#include "utils/archive/extraction_budget.hpp"
#include "utils/file_handle.hpp"

struct archive;
struct archive_entry;

namespace korvash {

// The folder an archive is unpacked into. Every entry is created below it and nowhere else: paths
// are relative (as `join_relative_path` gives them) and are walked one folder at a time without
// following any link, so a link already in the folder never redirects a write, and a link is only made
// when its target stays below the folder. An existing file or link at an entry's place is replaced;
// an existing folder is kept. Every entry and every byte is counted against the bounds of
// `ExtractionBudget`; past one, everything this extraction created is removed again and the bound's
// text is the failure.
class ExtractionTarget {
 public:
  // For an archive of `archive_size` bytes.
  static Result<ExtractionTarget> open(const std::filesystem::path& folder, std::uint64_t archive_size);

  Result<> make_folder(const std::filesystem::path& relative);
  // Writes the data of the entry `reader` stands at to a new file; folders on its way are created.
  Result<> write_file(const std::filesystem::path& relative, mode_t mode, archive* reader,
                      archive_entry* entry);
  Result<> make_symlink(const std::filesystem::path& relative, std::string_view target);
  // A second name for the file `existing`, which must be a plain file already in the folder.
  Result<> make_hard_link(const std::filesystem::path& relative, const std::filesystem::path& existing);

 private:
  struct Created {
    std::filesystem::path relative;
    bool is_folder = false;
  };

  ExtractionTarget(platform::UniqueFd root, ExtractionBudget budget)
      : root_(std::move(root)), budget_(std::move(budget)) {}

  Result<platform::UniqueFd> walk(const std::filesystem::path& folder, bool create);
  // The folder that will hold `relative`, created when missing. Entries come grouped by folder, so the
  // last one stays open.
  Result<int> parent_of(const std::filesystem::path& relative);
  Result<File> create_file(const std::filesystem::path& relative, mode_t mode);
  Result<> write_data(archive* reader, archive_entry* entry, int file, const std::filesystem::path& relative);
  // Passes the budget's verdict on; past a bound, first removes what was created.
  Result<> within_budget(Result<> verdict);
  void remove_created();

  platform::UniqueFd root_;
  ExtractionBudget budget_;
  std::vector<Created> created_;
  std::filesystem::path open_parent_;
  platform::UniqueFd open_parent_fd_;
};

}  // namespace korvash
