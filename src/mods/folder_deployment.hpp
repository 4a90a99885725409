#pragma once

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "mods/move_aside_backup.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

// Copies or moves files into one folder so that a failure part way can put the folder back as it was: a
// file that one replaces is moved aside first and comes back on a rollback, and the new files are removed.
// Unless `commit` ran, the rollback happens when the deployment ends.
class FolderDeployment {
 public:
  // Whether a file that a new one replaced is the folder's own, given its place in the folder and where it
  // waits until `commit`: such a file is kept for withdrawing to put back (`KeptOriginals`).
  using IsOriginal =
      std::function<bool(const std::filesystem::path& place, const std::filesystem::path& aside)>;

  // `commit` deletes the files that the new ones replaced, or keeps those that `is_original` admits.
  FolderDeployment(FileOps& ops, std::filesystem::path folder, IsOriginal is_original = {});
  FolderDeployment(const FolderDeployment&) = delete;
  FolderDeployment& operator=(const FolderDeployment&) = delete;
  ~FolderDeployment();

  // Copies `source` into the folder under `name`. A folder of that name is never replaced.
  std::error_code copy(const std::filesystem::path& source, const std::filesystem::path& name);
  // Renames `source`, a file on the folder's file system, into the folder under `name`, as `copy` would
  // place it but without copying its bytes. A rollback removes it like a copy: it does not go back.
  std::error_code move(const std::filesystem::path& source, const std::filesystem::path& name);

  // Keeps the copies; the files they replaced are deleted or kept as the folder's originals.
  void commit();

 private:
  // Removes every copy, a partly written one included, and brings back the files they replaced.
  void roll_back();

  // Clears the way for a file of that name and places it with `place`, which is given the target.
  template <class Place>
  std::error_code deploy(const std::filesystem::path& name, Place place);

  FileOps& ops_;
  std::filesystem::path folder_;
  IsOriginal is_original_;
  MoveAsideBackup replaced_;
  std::vector<std::filesystem::path> copies_;
  bool settled_ = false;
};

}  // namespace korvash
