#include "mods/mod_hash.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <memory>

#include "platform/os_error.hpp"
#include "platform/path_text.hpp"
#include "utils/file_handle.hpp"

namespace korvash {
namespace {

constexpr std::size_t kReadBlockSize = 8192;

struct Sha256ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string hex_digits(const unsigned char* bytes, unsigned int length) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0f]);
  }
  return text;
}

std::string open_failure(const std::string& path_text, const std::string& error) {
  return fmt::format("Failed to open file for hashing: {}\n{}", path_text, error);
}

}  // namespace

Result<std::string> sha256_file_hex(const std::filesystem::path& path) {
  const auto shown = platform::path_text_lossy(path);
  auto file = open_file_for_read(path);
  if (!file) return fail(open_failure(shown, platform::os_error_text(file.error())));
  // A folder opens for reading here, but it is not a file that can be hashed.
  struct stat opened {};
  if (::fstat(::fileno(file->get()), &opened) != 0)
    return fail(open_failure(shown, platform::last_os_error_text()));
  if (S_ISDIR(opened.st_mode)) return fail(open_failure(shown, platform::os_error_text(EISDIR)));

  std::unique_ptr<EVP_MD_CTX, Sha256ContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return fail(
        fmt::format("Failed to read file for hashing: {}\n{}", shown, platform::os_error_text(ENOMEM)));
  }
  std::array<unsigned char, kReadBlockSize> block;
  for (;;) {
    const std::size_t count = std::fread(block.data(), 1, block.size(), file->get());
    if (count > 0) EVP_DigestUpdate(context.get(), block.data(), count);
    if (count == block.size()) continue;
    if (std::ferror(file->get()) != 0) {
      return fail(
          fmt::format("Failed to read file for hashing: {}\n{}", shown, platform::last_os_error_text()));
    }
    break;
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  return hex_digits(digest.data(), length);
}

Result<std::string> hash_file(std::string path) {
  return sha256_file_hex(std::filesystem::path(std::move(path)));
}

}  // namespace korvash
