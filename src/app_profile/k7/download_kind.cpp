#include "app_profile/k7/download_kind.hpp"

#include <algorithm>

namespace korvash::k7 {
namespace {

// Installers of the current editions carry this in their URL, in any letter case.
constexpr std::string_view kSilentInstallerMarker = "korvashceinstall";

bool contains_ignoring_ascii_case(std::string_view text, std::string_view lower_case_part) {
  const auto found = std::ranges::search(text, lower_case_part, [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
  return !found.empty();
}

}  // namespace

DownloadKind classify_download(std::string_view url) {
  if (url.ends_with(".exe")) {
    return contains_ignoring_ascii_case(url, kSilentInstallerMarker) ? DownloadKind::silent_installer
                                                                     : DownloadKind::legacy_installer;
  }
  return url.ends_with(".tar.gz") || url.ends_with(".tgz") ? DownloadKind::tar_gz_archive
                                                           : DownloadKind::zip_archive;
}

bool is_installer(DownloadKind kind) {
  return kind == DownloadKind::silent_installer || kind == DownloadKind::legacy_installer;
}

std::string download_file_name(std::string_view url, DownloadKind kind) {
  switch (kind) {
    case DownloadKind::zip_archive:
      return "update.zip";
    case DownloadKind::tar_gz_archive:
      return "update.tar.gz";
    case DownloadKind::silent_installer:
    case DownloadKind::legacy_installer:
      break;
  }
  // Ends in ".exe", so the name is never empty, "." or "..", and holds no "/".
  return std::string(url.substr(url.rfind('/') + 1));
}

}  // namespace korvash::k7
