#include "secure_random.hpp"

#include <openssl/rand.h>

#include <cstdlib>

#include "jwt.hpp"

namespace korvash::community {

std::string random_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  // Without random bytes no secret of the service would be safe: better not to run at all.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) std::abort();
  return bytes;
}

std::string random_token() {
  return base64url(random_bytes(32));
}

}  // namespace korvash::community
