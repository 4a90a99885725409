#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace korvash {

// The file version kept in a PE file's version resource (the fixed file information), as its four
// 16-bit parts: major.minor.build.revision.
struct PeFileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t build = 0;
  std::uint16_t revision = 0;

  friend bool operator==(const PeFileVersion&, const PeFileVersion&) = default;
};

// Reads the file version from the version resource of the executable or library at `file`: the first
// name and first language of the version resource type. Nothing when the file cannot be read, is not a
// PE file, or holds no well-formed version resource. Only the headers and the resource pieces are read,
// whatever the file's size, and malformed or truncated files are safe to hand in.
std::optional<PeFileVersion> read_pe_file_version(const std::filesystem::path& file);

}  // namespace korvash
