#include "mods/folder_deployment.hpp"

#include <algorithm>

#include "mods/kept_originals.hpp"
#include "utils/file_ops.hpp"

namespace korvash {

namespace fs = std::filesystem;

FolderDeployment::FolderDeployment(FileOps& ops, fs::path folder, IsOriginal is_original)
    : ops_(ops), folder_(folder), is_original_(std::move(is_original)), replaced_(ops, std::move(folder)) {}

FolderDeployment::~FolderDeployment() {
  if (!settled_) roll_back();
}

template <class Place>
std::error_code FolderDeployment::deploy(const fs::path& name, Place place) {
  auto target = folder_ / name;
  // Two staged names can give one deployed name; the later file replaces the earlier in place.
  if (std::ranges::find(copies_, target) != copies_.end()) return place(target);
  std::error_code unknown;
  const auto existing = fs::symlink_status(target, unknown);
  if (fs::is_directory(existing)) return std::make_error_code(std::errc::is_a_directory);
  if (fs::exists(existing)) {
    if (auto error = replaced_.move_aside(name)) return error;
  }
  // Recorded before the file is placed, so that a partly written target is removed as well.
  copies_.push_back(target);
  return place(target);
}

std::error_code FolderDeployment::copy(const fs::path& source, const fs::path& name) {
  return deploy(name, [&](const fs::path& target) { return ops_.copy_file(source, target); });
}

std::error_code FolderDeployment::move(const fs::path& source, const fs::path& name) {
  return deploy(name, [&](const fs::path& target) { return ops_.rename_replacing(source, target); });
}

void FolderDeployment::roll_back() {
  settled_ = true;
  // Errors are ignored: what a copy left behind cannot be helped, and the replaced files come back
  // whatever happens to it.
  for (auto copy = copies_.rbegin(); copy != copies_.rend(); ++copy) ops_.remove(*copy);
  copies_.clear();
  replaced_.restore();
}

void FolderDeployment::commit() {
  settled_ = true;
  copies_.clear();
  if (!is_original_) return replaced_.discard();
  KeptOriginals originals(ops_, folder_);
  replaced_.discard_except([&](const fs::path& place, const fs::path& aside) {
    return is_original_(place, aside) ? originals.keep(aside, place.filename().string()) : std::error_code();
  });
}

}  // namespace korvash
