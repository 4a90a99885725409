// The game's file manifest: reading never throws, and a read manifest holds what the text said.
#include "app_profile/manifest.hpp"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"

using korvash::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = korvash::fuzz::as_text(data, size);
  const auto manifest = korvash::parse_manifest(text);
  if (!manifest) return 0;

  // Whatever the manifest reader accepts is a JSON document (where a later file entry of one path wins,
  // as the library's own parser has it) whose files the reader took over one by one.
  const auto document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  require(!document.is_discarded(), "an accepted manifest is JSON");
  require(document.at("version") == manifest->version, "the version is the text's");
  require(document.at("files").size() == manifest->files.size(), "every file is kept");
  for (const auto& [path, file] : manifest->files) {
    const auto& entry = document.at("files").at(path);
    require(entry.at("sha256") == file.sha256 && entry.at("size") == file.size, "each file is the text's");
  }
  return 0;
}
