// minisign keys and signatures: any text is read or refused, and checking a file against what was
// read fails cleanly. The input is a public key text, an empty line and a signature text.
#include "utils/minisign.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz_check.hpp"

namespace {

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = korvash::fuzz::as_text(data, size);
  const auto split = input.find("\n\n");
  const auto key = korvash::minisign::parse_public_key(input.substr(0, split));
  const auto signature =
      korvash::minisign::parse_signature(split == std::string_view::npos ? input : input.substr(split + 2));
  if (!key || !signature) return 0;

  static char content[] = "signed content";
  std::unique_ptr<std::FILE, FileClose> file(fmemopen(content, sizeof content - 1, "rb"));
  korvash::fuzz::require(file != nullptr, "an in-memory file opens");
  // The seed's signature is good but was made over other bytes, and a fuzzer forges no Ed25519
  // signature: the check must refuse without harm.
  korvash::fuzz::require(!korvash::minisign::verify_file(*key, *signature, file.get()),
                         "a made-up signature is refused");
  return 0;
}
