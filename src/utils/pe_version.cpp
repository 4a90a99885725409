#include "utils/pe_version.hpp"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <limits>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace korvash {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::uint16_t kDosMagic = 0x5A4D;         // "MZ"
constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kLfanewOffset = 0x3C;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kDataDirectorySize = 8;
constexpr std::uint32_t kResourceDirectoryIndex = 2;

constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;
constexpr std::uint32_t kVersionResourceType = 16;

// VS_VERSIONINFO: three 16-bit words, the key "VS_VERSION_INFO" with its terminator, padding to 32 bits,
// then VS_FIXEDFILEINFO. The block's length is a 16-bit word, so no version block is longer.
constexpr std::u16string_view kVersionKey{u"VS_VERSION_INFO", 16};
constexpr std::size_t kKeyOffset = 6;
constexpr std::size_t kFixedInfoOffset = (kKeyOffset + kVersionKey.size() * 2 + 3) / 4 * 4;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kMaxVersionBlock = std::numeric_limits<std::uint16_t>::max();

// Callers check that `offset` plus the field's width lies within `bytes`.
std::uint16_t le16(std::span<const unsigned char> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t le32(std::span<const unsigned char> bytes, std::size_t offset) {
  const std::uint32_t low = le16(bytes, offset);
  const std::uint32_t high = le16(bytes, offset + 2);
  return low | high << 16;
}

// Pieces of a file read where they lie; the file is never read whole.
class FilePieces {
 public:
  explicit FilePieces(const std::filesystem::path& path) {
    std::error_code error;
    size_ = std::filesystem::file_size(path, error);
    if (!error) stream_.open(path, std::ios::binary);
  }

  // Exactly `length` bytes from `offset`; nothing when the file ends first or cannot be read.
  std::optional<Bytes> read(std::uint64_t offset, std::uint64_t length) {
    if (!stream_.is_open() || offset > size_ || length > size_ - offset) return std::nullopt;
    Bytes bytes(length);
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    if (!stream_ || stream_.gcount() != static_cast<std::streamsize>(length)) return std::nullopt;
    return bytes;
  }

 private:
  std::ifstream stream_;
  std::uint64_t size_ = 0;
};

struct Section {
  std::uint32_t virtual_address = 0;
  std::uint32_t raw_size = 0;
  std::uint32_t raw_offset = 0;
};

struct Headers {
  std::vector<Section> sections;
  std::uint32_t resource_rva = 0;
};

// The resource directory's address from the optional header's data directories.
std::optional<std::uint32_t> resource_directory_rva(std::span<const unsigned char> optional_header) {
  if (optional_header.size() < 2) return std::nullopt;
  // NumberOfRvaAndSizes, which the data directories follow; PE32+ has wider stack and heap fields.
  std::size_t count_offset = 0;
  switch (le16(optional_header, 0)) {
    case kPe32Magic:
      count_offset = 92;
      break;
    case kPe32PlusMagic:
      count_offset = 108;
      break;
    default:
      return std::nullopt;
  }
  const std::size_t entry = count_offset + 4 + kResourceDirectoryIndex * kDataDirectorySize;
  if (optional_header.size() < entry + kDataDirectorySize) return std::nullopt;
  if (le32(optional_header, count_offset) <= kResourceDirectoryIndex) return std::nullopt;
  const std::uint32_t rva = le32(optional_header, entry);
  const std::uint32_t size = le32(optional_header, entry + 4);
  if (rva == 0 || size == 0) return std::nullopt;
  return rva;
}

std::optional<Headers> read_headers(FilePieces& file) {
  const auto dos = file.read(0, kDosHeaderSize);
  if (!dos || le16(*dos, 0) != kDosMagic) return std::nullopt;
  const std::uint64_t pe_offset = le32(*dos, kLfanewOffset);

  const auto coff = file.read(pe_offset, 4 + kCoffHeaderSize);
  if (!coff || le32(*coff, 0) != kPeSignature) return std::nullopt;
  // The COFF header follows the signature: machine, number of sections, ... size of optional header.
  const std::uint16_t section_count = le16(*coff, 4 + 2);
  const std::uint16_t optional_header_size = le16(*coff, 4 + 16);

  const std::uint64_t optional_offset = pe_offset + 4 + kCoffHeaderSize;
  const auto optional_header = file.read(optional_offset, optional_header_size);
  if (!optional_header) return std::nullopt;
  const auto resource_rva = resource_directory_rva(*optional_header);
  if (!resource_rva) return std::nullopt;

  const auto table =
      file.read(optional_offset + optional_header_size, std::uint64_t{section_count} * kSectionHeaderSize);
  if (!table) return std::nullopt;
  Headers headers{.resource_rva = *resource_rva};
  headers.sections.reserve(section_count);
  for (std::size_t at = 0; at < table->size(); at += kSectionHeaderSize) {
    // After the 8-byte name: virtual size, virtual address, size and offset of the raw data.
    headers.sections.push_back(Section{.virtual_address = le32(*table, at + 12),
                                       .raw_size = le32(*table, at + 16),
                                       .raw_offset = le32(*table, at + 20)});
  }
  return headers;
}

// The file as the loader would place it, read through relative virtual addresses.
class Image {
 public:
  Image(FilePieces& file, std::vector<Section> sections) : file_(file), sections_(std::move(sections)) {}

  // Exactly `length` bytes at `rva`, when one section's file data holds all of them.
  std::optional<Bytes> read(std::uint64_t rva, std::uint64_t length) {
    for (const auto& section : sections_) {
      if (rva < section.virtual_address) continue;
      const std::uint64_t into = rva - section.virtual_address;
      if (into > section.raw_size || length > section.raw_size - into) continue;
      return file_.read(std::uint64_t{section.raw_offset} + into, length);
    }
    return std::nullopt;
  }

 private:
  FilePieces& file_;
  std::vector<Section> sections_;
};

// The target of a resource directory's first entry, or of its first entry with the numeric `id`.
// The tree is walked a fixed number of levels, so a hostile tree that points back at itself ends.
std::optional<std::uint32_t> entry_target(Image& image, std::uint64_t directory_rva,
                                          std::optional<std::uint32_t> id = std::nullopt) {
  const auto header = image.read(directory_rva, kResourceDirectorySize);
  if (!header) return std::nullopt;
  const std::size_t count = std::size_t{le16(*header, 12)} + le16(*header, 14);
  const auto entries = image.read(directory_rva + kResourceDirectorySize, count * kResourceEntrySize);
  if (!entries) return std::nullopt;
  for (std::size_t at = 0; at < entries->size(); at += kResourceEntrySize) {
    if (!id || le32(*entries, at) == *id) return le32(*entries, at + 4);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> subdirectory(std::uint64_t root_rva, std::optional<std::uint32_t> target) {
  if (!target || (*target & kSubdirectoryFlag) == 0) return std::nullopt;
  return root_rva + (*target & ~kSubdirectoryFlag);
}

// The bytes of the version resource: type 16, its first name, that name's first language.
std::optional<Bytes> version_resource(Image& image, std::uint64_t root_rva) {
  const auto names = subdirectory(root_rva, entry_target(image, root_rva, kVersionResourceType));
  if (!names) return std::nullopt;
  const auto languages = subdirectory(root_rva, entry_target(image, *names));
  if (!languages) return std::nullopt;
  const auto leaf = entry_target(image, *languages);
  if (!leaf || (*leaf & kSubdirectoryFlag) != 0) return std::nullopt;

  const auto data_entry = image.read(root_rva + *leaf, kResourceDataEntrySize);
  if (!data_entry) return std::nullopt;
  const std::uint32_t data_rva = le32(*data_entry, 0);
  const std::uint32_t data_size = le32(*data_entry, 4);
  return image.read(data_rva, std::min<std::uint64_t>(data_size, kMaxVersionBlock));
}

std::optional<PeFileVersion> fixed_file_version(std::span<const unsigned char> block) {
  if (block.size() < kFixedInfoOffset + kFixedInfoSize) return std::nullopt;
  const std::uint16_t length = le16(block, 0);
  const std::uint16_t value_length = le16(block, 2);
  if (length < kFixedInfoOffset + kFixedInfoSize || length > block.size()) return std::nullopt;
  if (value_length < kFixedInfoSize) return std::nullopt;
  for (std::size_t i = 0; i < kVersionKey.size(); ++i) {
    if (le16(block, kKeyOffset + 2 * i) != kVersionKey[i]) return std::nullopt;
  }
  if (le32(block, kFixedInfoOffset) != kFixedInfoSignature) return std::nullopt;
  const std::uint32_t most = le32(block, kFixedInfoOffset + 8);
  const std::uint32_t least = le32(block, kFixedInfoOffset + 12);
  return PeFileVersion{.major = static_cast<std::uint16_t>(most >> 16),
                       .minor = static_cast<std::uint16_t>(most & 0xFFFF),
                       .build = static_cast<std::uint16_t>(least >> 16),
                       .revision = static_cast<std::uint16_t>(least & 0xFFFF)};
}

}  // namespace

std::optional<PeFileVersion> read_pe_file_version(const std::filesystem::path& file) {
  FilePieces pieces(file);
  auto headers = read_headers(pieces);
  if (!headers) return std::nullopt;
  Image image(pieces, std::move(headers->sections));
  const auto block = version_resource(image, headers->resource_rva);
  if (!block) return std::nullopt;
  return fixed_file_version(*block);
}

}  // namespace korvash
