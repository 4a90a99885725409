#pragma once

#include <span>
#include <string_view>

namespace korvash::framework {

// A file stored inside the program.
struct EmbeddedFile {
  std::string_view path;  // relative to the root of its collection, with '/' separators: "index.html"
  std::span<const unsigned char> bytes;
};

// The file stored under exactly `path`, or null.
const EmbeddedFile* find_embedded_file(std::span<const EmbeddedFile> files, std::string_view path);

}  // namespace korvash::framework
