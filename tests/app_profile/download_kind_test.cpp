/*
 * Checks, from a table of URLs, the download kind that classify_download reads from the URL text
 * and the file name download_file_name gives it. Each case pairs one URL with its expected kind
 * and saved name.
 */
#include "app_profile/k7/download_kind.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvash::k7 {
namespace {

struct KindCase {
  const char* url;
  DownloadKind kind;
  const char* file_name;

  // Failures are labelled with the case's URL.
  friend void PrintTo(const KindCase& c, std::ostream* out) { *out << c.url; }
};

class DownloadKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DownloadKindTest, ToldFromTheURLText) {
  EXPECT_EQ(classify_download(GetParam().url), GetParam().kind);
  EXPECT_EQ(download_file_name(GetParam().url, GetParam().kind), GetParam().file_name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadKindTest,
    ::testing::Values(
        KindCase{"https://dl.example/latest/KorvashCEInstall-1.2.exe", DownloadKind::silent_installer,
                 "KorvashCEInstall-1.2.exe"},
        KindCase{"https://dl.example/KORVASHCEINSTALL/setup.exe", DownloadKind::silent_installer,
                 "setup.exe"},
        KindCase{"https://dl.example/legacy/Korvash-2.1.1.1-windows-installer.exe",
                 DownloadKind::legacy_installer, "Korvash-2.1.1.1-windows-installer.exe"},
        KindCase{"setup.exe", DownloadKind::legacy_installer, "setup.exe"},
        KindCase{"https://dl.example/KorvashCEInstall.EXE", DownloadKind::zip_archive, "update.zip"},
        KindCase{"https://dl.example/KorvashCEInstall.exe?x=1", DownloadKind::zip_archive, "update.zip"},
        KindCase{"https://dl.example/lr1/x86_64/KorvashCE.tar.gz", DownloadKind::tar_gz_archive,
                 "update.tar.gz"},
        KindCase{"https://dl.example/KorvashCE.tgz", DownloadKind::tar_gz_archive, "update.tar.gz"},
        KindCase{"https://dl.example/KorvashCE.TAR.GZ", DownloadKind::zip_archive, "update.zip"},
        KindCase{"https://dl.example/KorvashCE.zip", DownloadKind::zip_archive, "update.zip"}));

}  // namespace
}  // namespace korvash::k7
