#include "base/utf8_text.hpp"

#include <cstdint>
#include <cstring>

namespace korvash {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The sequence that starts at `bytes[at]` with a byte above 0x7F: its length when
// well-formed (`valid`), else the length of its maximal subpart.
struct Sequence {
  std::size_t length = 0;
  bool valid = false;
};

Sequence sequence_at(const unsigned char* bytes, std::size_t size, std::size_t at) {
  const unsigned char lead = bytes[at];
  std::size_t continuations = 0;
  // The second byte's range is narrower for some leads: it rules out overlong forms, surrogates and
  // code points above U+10FFFF.
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return {.length = 1, .valid = false};
  }
  for (std::size_t i = 1; i <= continuations; ++i) {
    if (at + i >= size) return {.length = i, .valid = false};
    const unsigned char low = i == 1 ? second_low : 0x80;
    const unsigned char high = i == 1 ? second_high : 0xBF;
    if (bytes[at + i] < low || bytes[at + i] > high) return {.length = i, .valid = false};
  }
  return {.length = continuations + 1, .valid = true};
}

// Calls `well_formed(bytes, length)` for each well-formed piece of `text` and `ill_formed()` for each
// maximal ill-formed subpart, in order; stops when `ill_formed` returns false. Executables and logs are
// mostly ASCII, which is taken a machine word at a time.
template <class WellFormed, class IllFormed>
void walk_utf8(std::string_view text, WellFormed well_formed, IllFormed ill_formed) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    std::uint64_t word = 0;
    if (at + sizeof word <= size && (std::memcpy(&word, bytes + at, sizeof word), (word & kHighBits) == 0)) {
      well_formed(bytes + at, sizeof word);
      at += sizeof word;
    } else if (bytes[at] < 0x80) {
      well_formed(bytes + at, 1);
      ++at;
    } else {
      const Sequence sequence = sequence_at(bytes, size, at);
      if (sequence.valid) {
        well_formed(bytes + at, sequence.length);
      } else if (!ill_formed()) {
        return;
      }
      at += sequence.length;
    }
  }
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  bool valid = true;
  walk_utf8(
      text, [](const unsigned char*, std::size_t) {}, [&] { return valid = false; });
  return valid;
}

std::string decode_utf8_lossy(std::string_view text) {
  std::string decoded;
  // At worst every byte becomes a three-byte replacement character.
  decoded.resize_and_overwrite(text.size() * kReplacement.size(), [&](char* out, std::size_t) {
    char* end = out;
    walk_utf8(
        text,
        [&](const unsigned char* piece, std::size_t length) {
          std::memcpy(end, piece, length);
          end += length;
        },
        [&] {
          std::memcpy(end, kReplacement.data(), kReplacement.size());
          end += kReplacement.size();
          return true;
        });
    return static_cast<std::size_t>(end - out);
  });
  return decoded;
}

}  // namespace korvash
