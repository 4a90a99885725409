#include "utils/file_sha256.hpp"

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <memory>

#include "platform/open_file_status.hpp"
#include "platform/os_error.hpp"
#include "utils/block_reader.hpp"
#include "utils/file_handle.hpp"

namespace korvash {
namespace {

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

// Feeds the whole file to the digest, reading on this thread. The buffer is not cleared first: it is
// only ever read where a read filled it.
std::error_code digest_directly(std::FILE* file, EVP_MD_CTX* context, std::size_t read_size) {
  const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(read_size);
  for (;;) {
    const std::size_t size = std::fread(buffer.get(), 1, read_size, file);
    if (std::ferror(file) != 0) return {errno, std::system_category()};
    EVP_DigestUpdate(context, buffer.get(), size);
    // A short read is the end of the file.
    if (size < read_size) return {};
  }
}

std::error_code digest_reading_ahead(std::FILE* file, EVP_MD_CTX* context, std::size_t read_size) {
  BlockReader reader(file, read_size);
  for (;;) {
    const auto block = reader.next();
    if (!block) return block.error();
    if (block->empty()) return {};
    EVP_DigestUpdate(context, block->data(), block->size());
  }
}

std::string profile_failure_text(HashingStep step, const std::filesystem::path& path,
                                 const std::string& reason) {
  if (step == HashingStep::open)
    return fmt::format("Failed to open `{}` for hashing.\n{}", path.string(), reason);
  return fmt::format("Error reading `{}` for hashing.\n{}", path.string(), reason);
}

// Large blocks, read one ahead of the digest: hashing, not reading, then sets the pace.
constexpr HashingStyle profile_hashing{
    .read_size = 1 << 20, .read_ahead = true, .refuse_folders = false, .failure_text = profile_failure_text};

}  // namespace

Result<std::string> file_sha256(const std::filesystem::path& path, const HashingStyle& style) {
  const auto failure = [&](HashingStep step, const std::string& reason) {
    return fail(style.failure_text(step, path, reason));
  };
  auto file = open_file_for_read(path);
  if (!file) return failure(HashingStep::open, platform::os_error_text(file.error()));
  const auto opened = platform::open_file_status(file->get());
  if (style.refuse_folders) {
    if (!opened) return failure(HashingStep::open, platform::os_error_text(opened.error()));
    // A folder opens for reading here, but it is not a file that can be hashed.
    if (opened->is_folder) return failure(HashingStep::open, platform::os_error_text(EISDIR));
  }
  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return failure(HashingStep::start_digest, openssl_error_text());
  }
  // A file of one block or less is read on the caller's thread, as starting a helper would cost more than
  // it saves. The size only picks the way of reading; either reads to the end, however long the file is
  // by then.
  const bool one_block = opened && opened->size <= style.read_size;
  const std::error_code error = style.read_ahead && !one_block
                                    ? digest_reading_ahead(file->get(), context.get(), style.read_size)
                                    : digest_directly(file->get(), context.get(), style.read_size);
  if (error) return failure(HashingStep::read, platform::os_error_text(error));
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  return lower_hex(digest.data(), length);
}

Result<std::string> file_sha256(const std::filesystem::path& path) {
  return file_sha256(path, profile_hashing);
}

}  // namespace korvash
