// Load-order names: a deployed name is always traced back to the staged name it came from. The input
// is a file name; it is deployed at a few load orders.
#include "mods/load_order_names.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"

using korvash::fuzz::require;

namespace {

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lowered;
}

bool views_into(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto name = korvash::fuzz::as_text(data, size);

  const auto parts = korvash::split_file_name(name);
  require(views_into(parts.stem, name) && views_into(parts.extension, name), "the parts view the name");
  // Only names with an extension are deployed under an ordered name (archives are).
  if (parts.extension.empty()) return 0;
  const auto staged_stem = ascii_lower(parts.stem);
  for (const std::uint32_t order : {0u, 7u, 12u, 4294967295u}) {
    for (const auto& deployed :
         {korvash::ordered_file_name(name, order), korvash::plain_ordered_file_name(name, order)}) {
      const auto deployed_parts = korvash::split_file_name(deployed);
      require(deployed_parts.extension == parts.extension, "the extension is kept");
      const auto stem = ascii_lower(deployed_parts.stem);
      require(korvash::strip_order_suffix(stem) == staged_stem ||
                  korvash::strip_resources_order(stem) == staged_stem,
              "a deployed name leads back to its staged name");
    }
  }
  return 0;
}
