#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace korvash {

// Unpacks an archive into `folder`, which must exist, streaming each entry straight to its place. The
// kind comes from the archive's file name, lower-cased: ".tar.gz" and ".tgz" are gzip-compressed tar
// archives, any other name a zip archive (stored, deflate, bzip2 and zstd entries). A top-level folder in
// the archive is kept. Entries land below `folder` only: a path that would leave it, a link whose target
// would, and an entry written through a link all end the extraction, as does any other fault. So does
// an archive past the bounds of `ExtractionBudget` (free space, compression ratio, entry count), and
// what it wrote is removed again.
// Failures: "Error while opening file.\n{}" when the archive cannot be opened, else
// "Error while extracting zip.\n{}" or "Error while extracting tar.gz.\n{}".
Result<> extract_archive(const std::filesystem::path& archive, const std::filesystem::path& folder);

}  // namespace korvash
