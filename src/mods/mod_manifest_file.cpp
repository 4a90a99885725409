#include "mods/mod_manifest_file.hpp"

#include <utility>

#include "mods/file_content.hpp"
#include "mods/mod_folders.hpp"
#include "mods/mod_manifest_reader.hpp"
#include "utils/io_error.hpp"
#include "utils/whole_file.hpp"

namespace korvash {

std::filesystem::path mod_manifest_path(const std::filesystem::path& mods_folder) {
  return mods_folder / "mods.json";
}

ModManifest load_manifest_or_default(const std::filesystem::path& mods_folder) {
  auto text = read_whole_file(mod_manifest_path(mods_folder));
  if (!text) return ModManifest{};
  auto manifest = parse_mod_manifest(*text);
  if (!manifest) return ModManifest{};
  return std::move(*manifest);
}

Result<> save_manifest_file(const std::filesystem::path& mods_folder, const ModManifest& manifest) {
  auto text = mod_manifest_file_text(manifest);
  if (!text) return fail(std::move(text.error()));
  // The fresh name beside mods.json starts with a dot and so never meets a staging folder.
  if (auto error = replace_file_content(mod_manifest_path(mods_folder), *text)) {
    return fail(io_error_message("Failed to write mods manifest.", error));
  }
  return {};
}

Result<ModManifest> load_mod_manifest(const State& state, std::string profile) {
  auto s = state.read();
  auto folder = mods_folder_for_profile(*s, profile);
  if (!folder) return fail(std::move(folder.error()));
  return load_manifest_or_default(*folder);
}

Result<> save_mod_manifest(const State& state, std::string profile, ModManifest manifest) {
  auto s = state.read();
  auto folder = mods_folder_for_profile(*s, profile);
  if (!folder) return fail(std::move(folder.error()));
  return save_manifest_file(*folder, manifest);
}

}  // namespace korvash
