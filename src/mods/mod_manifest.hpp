#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace korvash {

// One file of an installed mod, as it lies in the mod's staging folder.
struct InstalledModFile {
  std::string filename;
  std::string hash;  // 64 lower-case hex digits, or empty when hashing failed
  std::string type;  // "k7z", "xml", "other", or an imported file's lower-cased extension
  bool enabled = true;
  std::uint64_t size = 0;
  bool modified = false;

  bool operator==(const InstalledModFile&) const = default;
};

// One installed mod or map of an edition.
struct InstalledMod {
  std::string id;  // also the name of its staging folder
  std::optional<std::uint32_t> api_mod_id;
  std::string name;
  std::string author;
  std::string installed_version;
  std::optional<std::uint32_t> installed_version_id;
  bool enabled = false;
  std::uint32_t load_order = 0;  // counted from 1; 0 outside the load order
  std::vector<InstalledModFile> files;
  bool is_custom = false;
  bool is_map = false;
  std::string installed_at;

  bool operator==(const InstalledMod&) const = default;
};

// One edition's mod list. The front end owns its content; the core stores and returns it unchanged.
struct ModManifest {
  std::uint32_t version = 1;
  std::vector<InstalledMod> mods;
  std::vector<std::string> ignored_files;

  bool operator==(const ModManifest&) const = default;
};

// A file unpacked from a downloaded mod package.
struct ExtractedFile {
  std::string filename;
  std::string file_type;  // "k7z", "xml" or "other"
  std::uint64_t size = 0;

  bool operator==(const ExtractedFile&) const = default;
};

// A file found in a game folder, with its digest.
struct ScannedModFile {
  std::string filename;
  std::string hash;
  std::uint64_t size = 0;

  bool operator==(const ScannedModFile&) const = default;
};

// A game-folder file that no installed mod accounts for; the same fields as a scanned one.
using UnknownModFile = ScannedModFile;

namespace detail {

template <class Json>
Json number_or_null(const std::optional<std::uint32_t>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace detail

// The JSON form of the records, every field written. Through nlohmann::json (replies) the keys come
// out sorted; through nlohmann::ordered_json (mods.json) they keep the field order below.
template <class Json>
void to_json(Json& json, const InstalledModFile& file) {
  json = Json{{"filename", file.filename}, {"hash", file.hash}, {"type", file.type},
              {"enabled", file.enabled},   {"size", file.size}, {"modified", file.modified}};
}

template <class Json>
void to_json(Json& json, const InstalledMod& mod) {
  json = Json{{"id", mod.id},
              {"apiModId", detail::number_or_null<Json>(mod.api_mod_id)},
              {"name", mod.name},
              {"author", mod.author},
              {"installedVersion", mod.installed_version},
              {"installedVersionId", detail::number_or_null<Json>(mod.installed_version_id)},
              {"enabled", mod.enabled},
              {"loadOrder", mod.load_order},
              {"files", mod.files},
              {"isCustom", mod.is_custom},
              {"isMap", mod.is_map},
              {"installedAt", mod.installed_at}};
}

template <class Json>
void to_json(Json& json, const ModManifest& manifest) {
  json =
      Json{{"version", manifest.version}, {"mods", manifest.mods}, {"ignoredFiles", manifest.ignored_files}};
}

template <class Json>
void to_json(Json& json, const ExtractedFile& file) {
  json = Json{{"filename", file.filename}, {"file_type", file.file_type}, {"size", file.size}};
}

template <class Json>
void to_json(Json& json, const ScannedModFile& file) {
  json = Json{{"filename", file.filename}, {"hash", file.hash}, {"size", file.size}};
}

// The text of mods.json: indented by two spaces, keys in field order, non-ASCII text as UTF-8, no line
// break at the end. Fails only for text that is not valid UTF-8.
Result<std::string> mod_manifest_file_text(const ModManifest& manifest);

}  // namespace korvash
