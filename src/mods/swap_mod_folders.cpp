/*
 * Exchanges the staging folders of two mods of one profile by renames inside the mods folder. When
 * only one exists, it takes the other's name. When both exist, the first waits in a fresh holding
 * folder while the second takes its name. Each failed step renames back what already moved before
 * reporting one failure message.
 */
#include "mods/swap_mod_folders.hpp"

#include <filesystem>
#include <system_error>

#include "mods/mod_folders.hpp"
#include "utils/file_ops.hpp"
#include "utils/io_error.hpp"

namespace korvash {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFailure = "Failed to swap mod folders.";

// `symlink_status` does not follow links, so a link, even one to a folder, counts as `other`.
enum class Entry { missing, folder, other };

Entry entry_at(const fs::path& path) {
  std::error_code unreadable;
  const auto status = fs::symlink_status(path, unreadable);
  // A path whose status cannot be read is treated as missing.
  if (unreadable || !fs::exists(status)) return Entry::missing;
  return fs::is_directory(status) ? Entry::folder : Entry::other;
}

Result<> failed(const std::error_code& error) {
  return fail(io_error_message(kFailure, error));
}

// Both exist: `first` waits in a fresh holding folder while `second` takes its name.
Result<> exchange(FileOps& ops, const fs::path& mods, const fs::path& first, const fs::path& second) {
  auto holding = ops.create_unique_folder(mods, ".swap-");
  if (!holding) return failed(holding.error());
  const auto held = *holding / "held";
  const auto drop_holding = [&] { ops.remove(*holding); };

  if (auto error = ops.rename_no_replace(first, held)) {
    drop_holding();
    return failed(error);
  }
  if (auto error = ops.rename_no_replace(second, first)) {
    // The second could not take the name, so the first returns from holding.
    ops.rename_no_replace(held, first);
    drop_holding();
    return failed(error);
  }
  if (auto error = ops.rename_no_replace(held, second)) {
    // Undoes both earlier steps in reverse: the second goes back to its own name, then the first
    // leaves holding.
    ops.rename_no_replace(first, second);
    ops.rename_no_replace(held, first);
    drop_holding();
    return failed(error);
  }
  // Left empty behind: only untidy.
  drop_holding();
  return {};
}

}  // namespace

Result<> swap_mod_folders(const State& state, FileOps& ops, std::string profile, std::string mod_id,
                          std::string other_mod_id) {
  auto locked = state.read();
  auto folders = resolve_mod_folders(*locked, ops, profile, mod_id);
  if (!folders) return fail(folders.error());
  auto others = resolve_mod_folders(*locked, ops, profile, other_mod_id);
  if (!others) return fail(others.error());
  const auto& first = folders->staging;
  const auto& second = others->staging;
  // Both ids are resolved before this check, so an invalid id fails even when the ids are equal.
  // Equal ids then need no move.
  if (mod_id == other_mod_id) return {};

  const auto first_entry = entry_at(first);
  const auto second_entry = entry_at(second);
  // Another file of the mods folder, such as its manifest, is never a staging folder.
  if (first_entry == Entry::other || second_entry == Entry::other) {
    return failed(std::make_error_code(std::errc::not_a_directory));
  }
  if (first_entry == Entry::missing && second_entry == Entry::missing) return {};
  if (first_entry == Entry::missing || second_entry == Entry::missing) {
    // The existing folder takes the missing one's name. For example, when only the second exists,
    // it is renamed to the first's path.
    const bool first_moves = second_entry == Entry::missing;
    if (auto error = ops.rename_no_replace(first_moves ? first : second, first_moves ? second : first)) {
      return failed(error);
    }
    return {};
  }
  return exchange(ops, folders->mods, first, second);
}

}  // namespace korvash
