#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "published_file.hpp"

namespace korvash::dist {

enum class ArchiveFormat {
  tar_gz,  // POSIX tar (pax for long names), gzip-compressed
  zip,     // deflate entries
};

// Writes the edition as one archive: every file under its manifest path, and the manifest itself as
// manifest.json at the top, so an archive install leaves the record a later install cleans up by.
Result<> write_edition_archive(const std::filesystem::path& archive_path, ArchiveFormat format,
                               const std::vector<PublishedFile>& files, std::string_view manifest_text);

}  // namespace korvash::dist
