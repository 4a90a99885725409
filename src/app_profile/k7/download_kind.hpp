#pragma once

#include <string>
#include <string_view>

namespace korvash::k7 {

enum class DownloadKind {
  silent_installer,  // the current editions' installer, run without a window into the install folder
  legacy_installer,  // the old edition's installer, run as it is and shown to the player
  zip_archive,
  tar_gz_archive,
};

// What an install URL points at, told from its text exactly as given, never from a server's answer.
DownloadKind classify_download(std::string_view url);

bool is_installer(DownloadKind kind);

// The name the download is saved under in the scratch folder: an installer keeps the URL's text after
// its last "/", an archive is "update." with its kind.
std::string download_file_name(std::string_view url, DownloadKind kind);

}  // namespace korvash::k7
