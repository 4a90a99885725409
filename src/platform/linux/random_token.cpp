/*
 * Fills 16 bytes from getrandom and writes them as hexadecimal text.
 */
#include "platform/random_token.hpp"

#include <fmt/format.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace korvash::platform {

std::string random_token() {
  std::array<unsigned char, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    // A call interrupted by a signal is tried again, and a short read continues from the filled
    // count until all 16 bytes are set.
    if (got < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "getrandom");
    if (got > 0) filled += static_cast<std::size_t>(got);
  }
  std::string token;
  // {:02x} keeps a leading zero, so byte 0x0a gives "0a" and the token is always 32 characters.
  for (const unsigned char byte : bytes) token += fmt::format("{:02x}", byte);
  return token;
}

}  // namespace korvash::platform
