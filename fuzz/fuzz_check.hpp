#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace korvash::fuzz {

// A property the code under test promises. Unlike assert it also holds in optimised builds; breaking
// it aborts, which the fuzzer reports with the input that did it.
inline void require(bool holds, std::string_view promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(promise.size()), promise.data());
  std::abort();
}

inline std::string_view as_text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace korvash::fuzz
