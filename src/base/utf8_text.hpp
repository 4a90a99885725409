#pragma once

#include <string>
#include <string_view>

namespace korvash {

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` as UTF-8 text, each maximal ill-formed subsequence replaced by one U+FFFD (the Unicode
// standard's recommended practice). Well-formed input comes back unchanged.
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace korvash
