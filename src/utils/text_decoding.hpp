#pragma once

#include <string>
#include <string_view>

namespace korvash {

// Decodes bytes to UTF-8 text as browsers do: a byte-order mark (UTF-8, UTF-16LE or UTF-16BE) decides
// the encoding and is dropped; otherwise the encoding is the one the charset label names, UTF-8 when it
// names none. Malformed sequences become U+FFFD; decoding never fails.
std::string decode_text(std::string_view bytes, std::string_view charset_label);

}  // namespace korvash
