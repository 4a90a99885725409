/*
 * Checks that content_type_for picks a MIME type from the last extension of a path, whatever its
 * letter case, and falls back to opaque bytes when that extension is unknown or absent.
 */
#include "framework/scheme/content_type.hpp"

#include <gtest/gtest.h>

namespace korvash::framework {
namespace {

TEST(ContentType, FollowsTheExtensionInAnyCase) {
  struct Case {
    const char* path;
    const char* type;
  };
  const Case cases[] = {
      {"index.html", "text/html"},
      {"assets/index-4f2a.js", "text/javascript"},
      {"assets/worker.mjs", "text/javascript"},
      {"assets/index.CSS", "text/css"},
      {"manifest.json", "application/json"},
      {"assets/index.js.map", "application/json"},
      {"images/logo.svg", "image/svg+xml"},
      {"images/bg.png", "image/png"},
      {"images/a.jpg", "image/jpeg"},
      {"images/a.JPEG", "image/jpeg"},
      {"images/a.webp", "image/webp"},
      {"fonts/a.woff", "font/woff"},
      {"fonts/a.woff2", "font/woff2"},
      {"fonts/a.ttf", "font/ttf"},
      {"favicon.ico", "image/x-icon"},
      {"robots.txt", "text/plain"},
  };
  // Each failure message names the path that broke, so one wrong mapping is easy to find in the
  // list.
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(ContentType, UnknownOrMissingExtensionsAreOpaqueBytes) {
  // "assets.d/file" has a dot only in a folder name, "trailing." has an empty extension, and
  // "archive.tar.zst" shows that only the last extension counts.
  for (const char* path : {"data.bin", "LICENSE", "assets.d/file", "archive.tar.zst", "trailing."}) {
    EXPECT_EQ(content_type_for(path), "application/octet-stream") << path;
  }
}

}  // namespace
}  // namespace korvash::framework
