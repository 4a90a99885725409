#pragma once

#include <string_view>

namespace korvash::platform {

// The name of the operating system the launcher was built for, as the page is told it.
constexpr std::string_view os_name() {
#if defined(_WIN32)
  return "windows";
#elif defined(__APPLE__)
  return "macos";
#else
  return "linux";
#endif
}

}  // namespace korvash::platform
