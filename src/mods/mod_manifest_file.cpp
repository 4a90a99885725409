#include "mods/mod_manifest_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "mods/mod_folders.hpp"
#include "mods/mod_manifest_reader.hpp"
#include "utils/file_handle.hpp"
#include "utils/io_error.hpp"

namespace korvash {
namespace {

std::error_code last_error() {
  return {errno, std::system_category()};
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  auto file = open_file_for_read(path);
  if (!file) return std::nullopt;
  std::string text;
  char block[16384];
  std::size_t read = 0;
  while ((read = std::fread(block, 1, sizeof block, file->get())) > 0) text.append(block, read);
  // A folder opens but cannot be read.
  if (std::ferror(file->get())) return std::nullopt;
  return text;
}

std::error_code write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// Writes the text to a file of a fresh name beside `target` and renames that over `target`: a reader
// finds the old file or the new one whole, never a part. The fresh name never meets a staging folder.
std::error_code replace_file(const std::filesystem::path& target, std::string_view text) {
  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return last_error();
  std::error_code error = write_all(fd, text);
  if (!error && ::fchmod(fd, 0644) != 0) error = last_error();
  if (!error && ::fsync(fd) != 0) error = last_error();
  if (::close(fd) != 0 && !error) error = last_error();
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = last_error();
  if (error) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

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
  if (auto error = replace_file(mod_manifest_path(mods_folder), *text)) {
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
