// settings.json and the strict JSON reader under it: reading never throws, and accepted settings
// read back the same from the text the launcher writes for them.
#include "core/settings.hpp"

#include <cstddef>
#include <cstdint>

#include "fuzz_check.hpp"

using korvash::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = korvash::fuzz::as_text(data, size);

  if (auto settings = korvash::parse_settings(text)) {
    auto again = korvash::parse_settings(korvash::serialize_settings(*settings));
    require(again && *again == *settings, "accepted settings read back from their own file text");
  }
  return 0;
}
