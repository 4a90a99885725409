#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "utils/http_transfer.hpp"

namespace korvash {

// Where fetching a text went wrong; each caller words it in its own way.
enum class TextFetchFault {
  request,  // no answer came (also an address that is not a valid URL)
  status,   // the answer's status is outside 200 to 299
  body,     // the body broke off while it was read
};

struct TextFetchFailure {
  TextFetchFault fault;
  long status = 0;     // for `status`
  std::string detail;  // the client's description; empty for `status`
};

// The most a text read into memory may hold: far more than any version file or manifest, far less than
// would strain the player's memory.
inline constexpr std::uint64_t kMaxTextBytes = 8 * 1024 * 1024;

// GETs `url` through `session`: the body of a 2xx answer, decoded to text by the charset its Content-Type
// names (UTF-8 when it names none). Any other status is refused, so an error page is never taken for the
// text. A body beyond `kMaxTextBytes` fails as one that broke off, at the head when its Content-Length
// says so, else at the first piece beyond the limit; the rest is not read.
std::expected<std::string, TextFetchFailure> fetch_text(HttpSession& session, const std::string& url);

}  // namespace korvash
