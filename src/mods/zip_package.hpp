#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "utils/file_handle.hpp"

namespace korvash {

// A downloaded zip mod package. Opening it reads the names of all its entries, so that where they go
// (`package_entry_places`) is known, and can be checked, before anything is written.
class ZipPackage {
 public:
  struct Entry {
    enum class Kind { folder, file, other };
    std::string name;  // as the package gives it, in UTF-8 where it says which encoding it uses
    Kind kind = Kind::other;
    std::optional<std::filesystem::path> place;  // below the folder it is unpacked into; none: skipped
  };

  // Fails with "Failed to open archive: {}" when the file cannot be opened, and with "Failed to extract
  // archive: {}" when it is not a zip archive that can be read or holds too many entries.
  static Result<ZipPackage> open(const std::filesystem::path& archive);

  const std::vector<Entry>& entries() const { return entries_; }

  // Writes the package's folders and files to their places below `folder`, which must exist. Links and
  // entries of any other kind are never created. A package past the bounds of `ExtractionBudget`
  // stops, and what it wrote goes again. Fails with "Failed to extract archive: {}".
  Result<> unpack_into(const std::filesystem::path& folder);

 private:
  ZipPackage(File file, std::vector<Entry> entries) : file_(std::move(file)), entries_(std::move(entries)) {}

  File file_;
  std::vector<Entry> entries_;
};

}  // namespace korvash
