#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvash::testing {

enum class ZipMethod : std::uint16_t { stored = 0, deflate = 8, bzip2 = 12, zstd = 93 };

// One entry of a test archive. Names are written exactly as given, hostile ones included.
struct ArchiveEntry {
  enum class Kind { file, folder, symlink, hard_link, fifo };
  std::string name;
  Kind kind = Kind::file;
  std::string data;  // a file's bytes, or a link's target
  ZipMethod method = ZipMethod::deflate;
  bool wrong_crc = false;  // zip only: a checksum that does not match the bytes
  std::optional<std::uint32_t>
      declared_size;  // zip only: the unpacked size its headers claim, if not the true one
};

// Bytes that do not compress at all.
inline std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (auto& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state >> 56);
  }
  return bytes;
}

inline ArchiveEntry file_entry(std::string name, std::string data, ZipMethod method = ZipMethod::deflate) {
  return {std::move(name), ArchiveEntry::Kind::file, std::move(data), method};
}
inline ArchiveEntry folder_entry(std::string name) {
  return {std::move(name), ArchiveEntry::Kind::folder};
}
inline ArchiveEntry symlink_entry(std::string name, std::string target) {
  return {std::move(name), ArchiveEntry::Kind::symlink, std::move(target), ZipMethod::stored};
}
inline ArchiveEntry hard_link_entry(std::string name, std::string target) {
  return {std::move(name), ArchiveEntry::Kind::hard_link, std::move(target)};
}

namespace detail {

inline void check(int status, archive* handle) {
  if (status < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(handle));
}

// The bytes through one of libarchive's compression filters, with no archive format around them.
inline std::string filtered(int (*add_filter)(archive*), std::string_view data) {
  archive* writer = archive_write_new();
  check(add_filter(writer), writer);
  check(archive_write_set_format_raw(writer), writer);
  check(archive_write_set_bytes_in_last_block(writer, 1), writer);
  std::string out(data.size() + data.size() / 2 + 4096, '\0');
  std::size_t used = 0;
  check(archive_write_open_memory(writer, out.data(), out.size(), &used), writer);
  archive_entry* entry = archive_entry_new();
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
  check(archive_write_header(writer, entry), writer);
  if (!data.empty()) archive_write_data(writer, data.data(), data.size());
  archive_entry_free(entry);
  check(archive_write_close(writer), writer);
  archive_write_free(writer);
  out.resize(used);
  return out;
}

inline std::string compressed(ZipMethod method, std::string_view data) {
  switch (method) {
    case ZipMethod::stored:
      return std::string(data);
    case ZipMethod::deflate: {
      // A gzip member is a raw deflate stream between a 10-byte header (no name: flags 0) and an 8-byte
      // trailer.
      const auto gzip = filtered(archive_write_add_filter_gzip, data);
      if (gzip.size() < 18 || gzip[3] != 0) throw std::runtime_error("unexpected gzip header");
      return gzip.substr(10, gzip.size() - 18);
    }
    case ZipMethod::bzip2:
      return filtered(archive_write_add_filter_bzip2, data);
    case ZipMethod::zstd:
      return filtered(archive_write_add_filter_zstd, data);
  }
  throw std::runtime_error("unknown zip method");
}

// A byte at a time from a table, so that entries of many megabytes are quick to build.
inline std::uint32_t crc32(std::string_view data) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> values{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t crc = i;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
      values[i] = crc;
    }
    return values;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) crc = (crc >> 8) ^ table[(crc ^ byte) & 0xFFu];
  return ~crc;
}

inline void put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace detail

// A zip built field by field: libarchive's own writer makes only stored and deflate entries, and the
// reader must also meet bzip2 and zstd ones. Entries carry Unix modes, so folders and links are typed.
inline void write_zip(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries) {
  std::string out;
  std::string directory;
  for (const auto& entry : entries) {
    using Kind = ArchiveEntry::Kind;
    const bool is_file = entry.kind == Kind::file;
    const ZipMethod method = is_file ? entry.method : ZipMethod::stored;
    const std::string payload = detail::compressed(method, entry.data);
    const std::uint32_t crc = detail::crc32(entry.data) ^ (entry.wrong_crc ? 1u : 0u);
    const std::uint32_t mode = entry.kind == Kind::folder    ? S_IFDIR | 0755
                               : entry.kind == Kind::symlink ? S_IFLNK | 0777
                                                             : S_IFREG | 0644;
    const std::uint32_t version_needed = method == ZipMethod::zstd    ? 63
                                         : method == ZipMethod::bzip2 ? 46
                                                                      : 20;
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const auto common = [&](std::string& record) {
      detail::put16(record, version_needed);
      detail::put16(record, 0x0800);  // names in UTF-8
      detail::put16(record, static_cast<std::uint32_t>(method));
      detail::put16(record, 0);       // time
      detail::put16(record, 0x5821);  // date: 2024-01-01
      detail::put32(record, crc);
      detail::put32(record, static_cast<std::uint32_t>(payload.size()));
      detail::put32(record, entry.declared_size.value_or(static_cast<std::uint32_t>(entry.data.size())));
      detail::put16(record, static_cast<std::uint32_t>(entry.name.size()));
      detail::put16(record, 0);  // extra field
    };
    detail::put32(out, 0x04034b50);
    common(out);
    out += entry.name;
    out += payload;

    detail::put32(directory, 0x02014b50);
    detail::put16(directory, 0x031E);  // made on Unix, so the mode below counts
    common(directory);
    detail::put16(directory, 0);  // comment
    detail::put16(directory, 0);  // disk
    detail::put16(directory, 0);  // internal attributes
    detail::put32(directory, mode << 16 | (entry.kind == Kind::folder ? 0x10 : 0));
    detail::put32(directory, offset);
    directory += entry.name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  detail::put32(out, 0x06054b50);
  detail::put16(out, 0);
  detail::put16(out, 0);
  detail::put16(out, static_cast<std::uint32_t>(entries.size()));
  detail::put16(out, static_cast<std::uint32_t>(entries.size()));
  detail::put32(out, static_cast<std::uint32_t>(directory.size()));
  detail::put32(out, directory_offset);
  detail::put16(out, 0);
  std::ofstream(path, std::ios::binary) << out;
}

// A tar archive by libarchive's writer, gzip-compressed unless `gzip` is false.
inline void write_tar(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries,
                      bool gzip = true) {
  archive* writer = archive_write_new();
  detail::check(archive_write_set_format_pax_restricted(writer), writer);
  if (gzip) detail::check(archive_write_add_filter_gzip(writer), writer);
  detail::check(archive_write_open_filename(writer, path.c_str()), writer);
  for (const auto& entry : entries) {
    using Kind = ArchiveEntry::Kind;
    archive_entry* header = archive_entry_new();
    archive_entry_set_pathname(header, entry.name.c_str());
    switch (entry.kind) {
      case Kind::file:
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_perm(header, 0644);
        archive_entry_set_size(header, static_cast<la_int64_t>(entry.data.size()));
        break;
      case Kind::folder:
        archive_entry_set_filetype(header, AE_IFDIR);
        archive_entry_set_perm(header, 0755);
        break;
      case Kind::symlink:
        archive_entry_set_filetype(header, AE_IFLNK);
        archive_entry_set_perm(header, 0777);
        archive_entry_set_symlink(header, entry.data.c_str());
        break;
      case Kind::hard_link:
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_perm(header, 0644);
        archive_entry_set_hardlink(header, entry.data.c_str());
        break;
      case Kind::fifo:
        archive_entry_set_filetype(header, AE_IFIFO);
        archive_entry_set_perm(header, 0644);
        break;
    }
    detail::check(archive_write_header(writer, header), writer);
    if (entry.kind == Kind::file && !entry.data.empty())
      archive_write_data(writer, entry.data.data(), entry.data.size());
    archive_entry_free(header);
  }
  detail::check(archive_write_close(writer), writer);
  archive_write_free(writer);
}

}  // namespace korvash::testing
