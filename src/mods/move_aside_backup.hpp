#pragma once

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "utils/file_ops.hpp"

namespace korvash {

// Takes files out of one folder without losing them until the caller is sure: each file is renamed
// into a hidden backup folder inside that folder (the same file system, so nothing is copied), and is
// either renamed back, byte for byte as it was, or deleted with the backup once all steps succeeded.
// Unless `discard` ran, the files go back when the backup ends.
class MoveAsideBackup {
 public:
  MoveAsideBackup(FileOps& ops, std::filesystem::path folder);
  MoveAsideBackup(const MoveAsideBackup&) = delete;
  MoveAsideBackup& operator=(const MoveAsideBackup&) = delete;
  ~MoveAsideBackup();

  // Moves the file of that name out of the folder. The backup folder is made at the first call.
  std::error_code move_aside(const std::filesystem::path& name);

  // Renames every file moved aside back to its place, the latest first. A file that cannot go back
  // stays in the backup folder, which is then kept so that nothing is lost.
  void restore();

  // Deletes the files moved aside for good.
  void discard();

  // Offers each file moved aside to `take`, with its place in the folder and its place in the backup
  // folder, then deletes the files left like `discard`. `take` may move a file elsewhere; when it fails
  // for one, nothing is deleted and the backup folder stays, so that nothing is lost.
  using Take =
      std::function<std::error_code(const std::filesystem::path& place, const std::filesystem::path& aside)>;
  void discard_except(const Take& take);

 private:
  FileOps& ops_;
  std::filesystem::path folder_;
  std::filesystem::path backup_folder_;
  // Each file's place in the folder and its place in the backup folder.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved_;
  bool settled_ = false;
};

}  // namespace korvash
