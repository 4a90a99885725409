// mods.json: reading never throws, and an accepted manifest reads back the same from the text the
// launcher writes for it.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.hpp"
#include "mods/mod_manifest_reader.hpp"

using korvash::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto manifest = korvash::parse_mod_manifest(korvash::fuzz::as_text(data, size));
  if (!manifest) return 0;
  const auto text = korvash::mod_manifest_file_text(*manifest);
  require(text.has_value(), "an accepted manifest can be written");
  const auto again = korvash::parse_mod_manifest(*text);
  require(again && *again == *manifest, "a written manifest reads back the same");
  return 0;
}
