#pragma once

#include <string>

namespace korvash::platform {

// 128 bits from the system's random source, as 32 lower-case hexadecimal digits: for tokens that only
// this run of the program may know.
std::string random_token();

}  // namespace korvash::platform
