#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "utils/file_ops.hpp"

namespace korvash {

// The files of a folder that deploying a mod replaced: the game's own, kept in the hidden folder
// ".korvash-originals" inside that folder (the same file system, so nothing is copied) until the copy
// that replaced one is withdrawn, and then put back byte for byte. One original is kept per name,
// compared letter case aside: a copy that later replaces a copy is not an original.
class KeptOriginals {
 public:
  KeptOriginals(FileOps& ops, std::filesystem::path folder);

  // Takes the file `replaced`, which stood in the folder under `name` until a copy took its place, as
  // that name's original, unless one is kept already. The caller has made sure that it was no copy of the
  // launcher's own. `replaced` must be on the folder's file system; a file not taken stays where it is.
  std::error_code keep(const std::filesystem::path& replaced, const std::string& name);

  // Puts the original of `name` back into the folder, whose copy of that name the caller has removed.
  // Nothing happens when none is kept; one that cannot go back stays kept, and the log says so.
  void put_back(std::string_view name);

 private:
  // The kept file of that name, letter case aside; empty when there is none.
  std::filesystem::path find(std::string_view name) const;

  FileOps& ops_;
  std::filesystem::path folder_;
  std::filesystem::path store_;
};

}  // namespace korvash
