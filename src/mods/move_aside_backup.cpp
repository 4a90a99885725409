/*
 * Moves files of one folder into a backup folder made inside it on first use, and records each
 * move as a pair of paths. Settling happens through `restore` or `discard_except`. `restore`
 * renames the files back, latest first. `discard_except` offers each file to `take`, then deletes
 * the backup folder. When neither has run, the destructor restores the files.
 */
#include "mods/move_aside_backup.hpp"

#include <spdlog/spdlog.h>

#include <string>

#include "platform/path_text.hpp"
#include "utils/file_ops.hpp"

namespace korvash {
namespace {

constexpr std::string_view kBackupPrefix = ".korvash-backup-";

}  // namespace

MoveAsideBackup::MoveAsideBackup(FileOps& ops, std::filesystem::path folder)
    : ops_(ops), folder_(std::move(folder)) {}

MoveAsideBackup::~MoveAsideBackup() {
  if (!settled_) restore();
}

std::error_code MoveAsideBackup::move_aside(const std::filesystem::path& name) {
  if (backup_folder_.empty()) {
    // The folder is made only when the first file moves, so a backup that moves nothing leaves no
    // folder and settling skips removing one.
    auto made = ops_.create_unique_folder(folder_, kBackupPrefix);
    if (!made) return made.error();
    backup_folder_ = std::move(*made);
  }
  auto place = folder_ / name;
  // Numbered, so that no two files meet in the backup folder whatever their names.
  auto aside = backup_folder_ / std::to_string(moved_.size());
  // A failed rename records nothing, so `restore` never tries to bring back a file that never
  // moved.
  if (auto error = ops_.rename_no_replace(place, aside)) return error;
  moved_.emplace_back(std::move(place), std::move(aside));
  return {};
}

void MoveAsideBackup::restore() {
  settled_ = true;
  bool all_back = true;
  // Reverse order undoes the latest move first: after moving a, then b, b goes back before a.
  for (auto moved = moved_.rbegin(); moved != moved_.rend(); ++moved) {
    if (auto error = ops_.rename_no_replace(moved->second, moved->first)) {
      all_back = false;
      spdlog::error("Could not put {} back from {}: {}", platform::path_text_lossy(moved->first),
                    platform::path_text_lossy(moved->second), error.message());
    }
  }
  moved_.clear();
  // When any file stayed in the backup folder, the folder is kept too.
  if (all_back && !backup_folder_.empty()) ops_.remove(backup_folder_);
}

void MoveAsideBackup::discard() {
  discard_except([](const auto&, const auto&) { return std::error_code(); });
}

void MoveAsideBackup::discard_except(const Take& take) {
  settled_ = true;
  bool all_settled = true;
  for (const auto& [place, aside] : moved_) {
    if (auto error = take(place, aside)) {
      all_settled = false;
      spdlog::error("Could not keep {}, which stays in {}: {}", platform::path_text_lossy(place),
                    platform::path_text_lossy(aside), error.message());
    }
  }
  moved_.clear();
  // When `take` failed for a file, that file still lies in the backup folder, so the folder is not
  // deleted.
  if (backup_folder_.empty() || !all_settled) return;
  if (auto error = ops_.remove_all(backup_folder_)) {
    spdlog::warn("Could not delete the backup folder {}: {}", platform::path_text_lossy(backup_folder_),
                 error.message());
  }
}

}  // namespace korvash
