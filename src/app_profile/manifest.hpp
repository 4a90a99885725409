#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/result.hpp"

namespace korvash {

// One file of a correct installation.
struct ManifestFile {
  std::string sha256;  // as the server wrote it; compared as text with the file's digest
  std::uint64_t size = 0;

  bool operator==(const ManifestFile&) const = default;
};

// The game's file manifest, as the distribution server publishes it and as manifest.json keeps it.
struct Manifest {
  std::string version;
  // Member name of "files" (a path relative to the game folder, either separator) to its file.
  // Walk it in no particular order: nothing may depend on one.
  std::unordered_map<std::string, ManifestFile> files;

  bool operator==(const Manifest&) const = default;
};

// Reads a manifest text strictly: a missing required key, a known key given twice in one record, a
// value of the wrong type and anything but whitespace after the document make it unreadable, and the
// error names the key with its line and column. Unknown keys are ignored at any level; a path given
// twice in "files" counts once, the later entry winning.
Result<Manifest> parse_manifest(std::string_view text);

}  // namespace korvash
