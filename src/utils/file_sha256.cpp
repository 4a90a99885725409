#include "utils/file_sha256.hpp"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

#include "platform/os_error.hpp"
#include "utils/block_reader.hpp"
#include "utils/file_handle.hpp"

namespace korvash {
namespace {

// Large blocks, read one ahead of the digest: hashing, not reading, then sets the pace.
constexpr std::size_t read_block_size = 1 << 20;

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

std::string lower_hex(const unsigned char* bytes, unsigned int length) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0f]);
  }
  return text;
}

std::string openssl_error_text() {
  std::array<char, 256> text{};
  ERR_error_string_n(ERR_get_error(), text.data(), text.size());
  return text.data();
}

}  // namespace

Result<std::string> file_sha256(const std::filesystem::path& path) {
  auto file = open_file_for_read(path);
  if (!file) {
    return fail(fmt::format("Failed to open `{}` for hashing.\n{}", path.string(),
                            platform::os_error_text(file.error())));
  }
  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return fail(fmt::format("Error reading `{}` for hashing.\n{}", path.string(), openssl_error_text()));
  }
  BlockReader reader(file->get(), read_block_size);
  for (;;) {
    const auto block = reader.next();
    if (!block) {
      return fail(fmt::format("Error reading `{}` for hashing.\n{}", path.string(),
                              platform::os_error_text(block.error())));
    }
    if (block->empty()) break;
    EVP_DigestUpdate(context.get(), block->data(), block->size());
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  return lower_hex(digest.data(), length);
}

}  // namespace korvash
