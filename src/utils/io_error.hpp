#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace korvash {

// The player's text for a failed file-system step: the description, then the system's error text. Access
// denied and a file in use get a hint on what usually causes them.
std::string io_error_message(std::string_view description, const std::error_code& error);

}  // namespace korvash
