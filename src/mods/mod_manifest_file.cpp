#include "mods/mod_manifest_file.hpp"

#include <optional>
#include <system_error>
#include <utility>

#include "mods/file_content.hpp"
#include "mods/mod_folders.hpp"
#include "mods/mod_manifest_reader.hpp"
#include "platform/os_error.hpp"
#include "utils/io_error.hpp"
#include "utils/unreadable_file.hpp"
#include "utils/whole_file.hpp"

namespace korvash {

std::filesystem::path mod_manifest_path(const std::filesystem::path& mods_folder) {
  return mods_folder / "mods.json";
}

namespace {

// The manifest in the file, or why a file that is there cannot be read; nothing when there is no file.
std::optional<Result<ModManifest>> read_stored_manifest(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::status(file, error)) || error) return std::nullopt;
  auto text = read_whole_file(file);
  if (!text) return fail(platform::os_error_text(text.error()));
  return parse_mod_manifest(*text);
}

}  // namespace

ModManifest load_manifest_or_default(const std::filesystem::path& mods_folder) {
  auto stored = read_stored_manifest(mod_manifest_path(mods_folder));
  if (!stored || !*stored) return ModManifest{};
  return std::move(**stored);
}

Result<> save_manifest_file(FileOps& ops, const std::filesystem::path& mods_folder,
                            const ModManifest& manifest) {
  auto text = mod_manifest_file_text(manifest);
  if (!text) return fail(std::move(text.error()));
  const auto file = mod_manifest_path(mods_folder);
  // A list that could not be read is kept for the player rather than replaced.
  if (auto stored = read_stored_manifest(file); stored && !*stored) {
    if (auto kept = set_aside_unreadable(file, stored->error()); !kept) return fail(kept.error());
  }
  // The fresh name beside mods.json starts with a dot and so never meets a staging folder.
  if (auto error = replace_file_content(ops, file, *text)) {
    return fail(io_error_message("Failed to write mods manifest.", error));
  }
  return {};
}

Result<ModManifest> load_mod_manifest(const State& state, FileOps& ops, std::string profile) {
  auto s = state.read();
  auto folder = mods_folder_for_profile(*s, ops, profile);
  if (!folder) return fail(std::move(folder.error()));
  return load_manifest_or_default(*folder);
}

Result<> save_mod_manifest(const State& state, FileOps& ops, std::string profile, ModManifest manifest) {
  auto s = state.read();
  auto folder = mods_folder_for_profile(*s, ops, profile);
  if (!folder) return fail(std::move(folder.error()));
  return save_manifest_file(ops, *folder, manifest);
}

}  // namespace korvash
