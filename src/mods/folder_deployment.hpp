#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

#include "mods/move_aside_backup.hpp"

namespace korvash {

// Copies files into one folder so that a failure part way can put the folder back as it was: a file
// that a copy replaces is moved aside first and comes back on a rollback, and the copies are removed.
// Unless `commit` ran, the rollback happens when the deployment ends.
class FolderDeployment {
 public:
  explicit FolderDeployment(std::filesystem::path folder);
  FolderDeployment(const FolderDeployment&) = delete;
  FolderDeployment& operator=(const FolderDeployment&) = delete;
  ~FolderDeployment();

  // Copies `source` into the folder under `name`. A folder of that name is never replaced.
  std::error_code copy(const std::filesystem::path& source, const std::filesystem::path& name);

  // Removes every copy, a partly written one included, and brings back the files they replaced.
  void roll_back();

  // Keeps the copies; the files they replaced are deleted.
  void commit();

 private:
  std::filesystem::path folder_;
  MoveAsideBackup replaced_;
  std::vector<std::filesystem::path> copies_;
  bool settled_ = false;
};

}  // namespace korvash
