#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace korvash::testing {

// What goes into the version resource of a built PE file. The defaults make a well-formed resource.
struct PeVersionResource {
  std::array<std::uint16_t, 4> file_version{1, 2, 3, 4};
  std::array<std::uint16_t, 4> product_version{7, 7, 7, 7};
  std::uint32_t signature = 0xFEEF04BD;
  std::u16string key = u"VS_VERSION_INFO";
  std::uint16_t value_length = 52;
  std::uint32_t type_id = 16;
  // The name directory's entry points back at the root directory instead of at the language directory.
  bool looping_tree = false;
};

struct PeOptions {
  bool pe32_plus = true;
  // No resource section and an empty resource data directory when missing.
  std::optional<PeVersionResource> version = PeVersionResource{};
  // Bytes after the last section, where tests put text for the byte scan.
  std::string overlay;
};

struct PeFile {
  std::string bytes;
  // One past the last byte of the fixed file information; 0 without a version resource.
  std::size_t version_end = 0;
};

namespace pe_detail {

inline void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline std::uint32_t high_low(std::uint16_t high, std::uint16_t low) {
  return static_cast<std::uint32_t>(high) << 16 | low;
}

}  // namespace pe_detail

// A small x86-64 (or x86) image: headers, a ".text" section and, with a version resource, a ".rsrc"
// section whose raw offset differs from its virtual address, so readers must map addresses correctly.
//
// Resource section layout (offsets from its start): root directory at 0x00 with one entry for the
// type, name directory at 0x18, language directory at 0x30, data entry at 0x48, VS_VERSIONINFO at 0x58.
inline PeFile build_pe(const PeOptions& options) {
  using pe_detail::put16;
  using pe_detail::put32;
  constexpr std::size_t kPeOffset = 0x80;
  constexpr std::size_t kFileAlignment = 0x200;
  constexpr std::size_t kTextRaw = 0x200;
  constexpr std::uint32_t kTextRva = 0x1000;
  constexpr std::size_t kResourceRaw = 0x400;
  constexpr std::uint32_t kResourceRva = 0x2000;
  constexpr std::size_t kVersionInfo = 0x58;
  constexpr std::uint16_t kVersionBlockLength = 40 + 52;

  const bool with_resource = options.version.has_value();
  const std::uint16_t section_count = with_resource ? 2 : 1;
  const std::size_t optional_size = (options.pe32_plus ? 112 : 96) + 16 * 8;
  const std::size_t file_size = with_resource ? kResourceRaw + kFileAlignment : kTextRaw + kFileAlignment;
  std::string bytes(file_size, '\0');

  put16(bytes, 0, 0x5A4D);
  put32(bytes, 0x3C, kPeOffset);
  put32(bytes, kPeOffset, 0x00004550);
  const std::size_t coff = kPeOffset + 4;
  put16(bytes, coff, options.pe32_plus ? 0x8664 : 0x014C);
  put16(bytes, coff + 2, section_count);
  put16(bytes, coff + 16, static_cast<std::uint16_t>(optional_size));
  put16(bytes, coff + 18, 0x0022);

  const std::size_t optional = coff + 20;
  put16(bytes, optional, options.pe32_plus ? 0x20B : 0x10B);
  put32(bytes, optional + 16, kTextRva);  // entry point
  put32(bytes, optional + 32, 0x1000);    // section alignment
  put32(bytes, optional + 36, kFileAlignment);
  put32(bytes, optional + 56, 0x3000);  // size of image
  put32(bytes, optional + 60, kTextRaw);
  put16(bytes, optional + 68, 2);  // subsystem: GUI
  const std::size_t directory_count = optional + (options.pe32_plus ? 108 : 92);
  put32(bytes, directory_count, 16);
  if (with_resource) {
    put32(bytes, directory_count + 4 + 2 * 8, kResourceRva);
    put32(bytes, directory_count + 4 + 2 * 8 + 4,
          static_cast<std::uint32_t>(kVersionInfo + kVersionBlockLength));
  }

  const auto put_section = [&](std::size_t at, std::string_view name, std::uint32_t rva, std::size_t raw) {
    bytes.replace(at, name.size(), name);
    put32(bytes, at + 8, static_cast<std::uint32_t>(kFileAlignment));  // virtual size
    put32(bytes, at + 12, rva);
    put32(bytes, at + 16, static_cast<std::uint32_t>(kFileAlignment));  // raw size
    put32(bytes, at + 20, static_cast<std::uint32_t>(raw));
  };
  const std::size_t sections = optional + optional_size;
  put_section(sections, ".text", kTextRva, kTextRaw);
  bytes.replace(kTextRaw, 16, 16, '\xCC');

  PeFile file;
  if (with_resource) {
    const PeVersionResource& version = *options.version;
    put_section(sections + 40, ".rsrc", kResourceRva, kResourceRaw);
    const auto directory = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
      put16(bytes, kResourceRaw + at + 14, 1);  // one entry with a numeric id
      put32(bytes, kResourceRaw + at + 16, id);
      put32(bytes, kResourceRaw + at + 20, target);
    };
    constexpr std::uint32_t kSubdirectory = 0x80000000;
    directory(0x00, version.type_id, kSubdirectory | 0x18);
    directory(0x18, 1, kSubdirectory | (version.looping_tree ? 0x00 : 0x30));
    directory(0x30, 0x0409, 0x48);
    put32(bytes, kResourceRaw + 0x48, kResourceRva + kVersionInfo);
    put32(bytes, kResourceRaw + 0x48 + 4, kVersionBlockLength);
    put32(bytes, kResourceRaw + 0x48 + 8, 1200);

    const std::size_t block = kResourceRaw + kVersionInfo;
    put16(bytes, block, kVersionBlockLength);
    put16(bytes, block + 2, version.value_length);
    for (std::size_t i = 0; i < version.key.size() && i < 15; ++i)
      put16(bytes, block + 6 + 2 * i, version.key[i]);
    const std::size_t fixed = block + 40;
    put32(bytes, fixed, version.signature);
    put32(bytes, fixed + 4, 0x00010000);
    put32(bytes, fixed + 8, pe_detail::high_low(version.file_version[0], version.file_version[1]));
    put32(bytes, fixed + 12, pe_detail::high_low(version.file_version[2], version.file_version[3]));
    put32(bytes, fixed + 16, pe_detail::high_low(version.product_version[0], version.product_version[1]));
    put32(bytes, fixed + 20, pe_detail::high_low(version.product_version[2], version.product_version[3]));
    put32(bytes, fixed + 36, 1);  // file type: application
    file.version_end = fixed + 52;
  }
  file.bytes = std::move(bytes) + options.overlay;
  return file;
}

}  // namespace korvash::testing
