#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvash::dist {

// Where the launcher's channel table looks for the files of one edition, relative to the server's base
// address. The version text sits with the Windows rows for every system; the manifest, its files, the
// change logs and the archive sit under the Linux rows, which are what the launcher uses here.
struct EditionLayout {
  std::filesystem::path version_file;        // wb6/i686/<profile>/version.txt
  std::filesystem::path channel_folder;      // lr1/x86_64/<profile>, holding everything below
  std::filesystem::path general_change_log;  // lr1/x86_64/change_log.txt, shared by the editions
};

inline constexpr std::string_view manifest_name = "manifest.json";
inline constexpr std::string_view files_folder_name = "files";
inline constexpr std::string_view change_log_name = "change_log.txt";
inline constexpr std::string_view tar_gz_name = "KorvashCE.tar.gz";
inline constexpr std::string_view zip_name = "KorvashCE.zip";
inline constexpr std::string_view signature_suffix = ".minisig";

// The layout of a profile id ("latest", "beta" or "legacy"); none for any other id.
std::optional<EditionLayout> edition_layout(std::string_view profile_id);

}  // namespace korvash::dist
