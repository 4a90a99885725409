// Charset labels and text decoding: any bytes under any label decode, to valid UTF-8. The input is a
// label (its first line) and the bytes to decode (the rest).
#include "utils/text_decoding.hpp"

#include <unicode/ustring.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "utils/encoding_labels.hpp"

using korvash::fuzz::require;

namespace {

bool is_valid_utf8(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING || U_SUCCESS(status);
}

std::string swap_ascii_case(std::string_view text) {
  std::string swapped(text);
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return swapped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = korvash::fuzz::as_text(data, size);
  const auto split = input.find('\n');
  const auto label = input.substr(0, split);
  const auto bytes = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const auto encoding = korvash::encoding_for_label(label);
  require(korvash::encoding_for_label(" " + swap_ascii_case(label) + "\t") == encoding,
          "ASCII case and surrounding white space do not change what a label names");

  const auto text = korvash::decode_text(bytes, label);
  require(is_valid_utf8(text), "decoded text is valid UTF-8");
  return 0;
}
