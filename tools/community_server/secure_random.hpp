#pragma once

#include <cstddef>
#include <string>

namespace korvash::community {

// Bytes from the system's cryptographic generator, for keys, salts and tokens.
std::string random_bytes(std::size_t count);

// A token that cannot be guessed: 32 random bytes in Base64url.
std::string random_token();

}  // namespace korvash::community
