#pragma once

#include <string>
#include <system_error>

namespace korvash::platform {

// The system's message for an error code followed by " (os error N)".
std::string os_error_text(int code);
inline std::string os_error_text(const std::error_code& error) { return os_error_text(error.value()); }

// The same for the calling thread's current errno.
std::string last_os_error_text();

// The calling thread's current errno as an error code.
std::error_code last_os_error();

}  // namespace korvash::platform
