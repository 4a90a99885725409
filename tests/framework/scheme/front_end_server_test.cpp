/*
 * Checks how serve_front_end answers a request path from a table of embedded files. A stored file
 * is served with the type its extension gives, after percent escapes are decoded. Page routes
 * without a file get index.html. Missing files, bad escapes and paths that climb out of the root
 * all get the same plain-text 404. It also checks that a page gets a style-nonce meta tag and that
 * the content policy allows styles only from its own origin and that nonce.
 */
#include "framework/scheme/front_end_server.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace korvash::framework {
namespace {

// The span points into the string literal's own bytes, which live for the whole program, so the
// table below stays valid.
std::span<const unsigned char> bytes(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string body_text(std::span<const unsigned char> body) {
  return {body.begin(), body.end()};
}

// The last file has a space in its name, so only a decoded "%20" can reach it.
const std::array files{
    EmbeddedFile{"index.html", bytes("<!doctype html>")},
    EmbeddedFile{"assets/index.js", bytes("export {};")},
    EmbeddedFile{"assets/a b.css", bytes("body{}")},
};

TEST(FrontEndServer, ServesStoredFilesWithTheirType) {
  auto page = serve_front_end(files, "/index.html");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html");
  EXPECT_EQ(body_text(page.body), "<!doctype html>");

  auto script = serve_front_end(files, "/assets/index.js");
  EXPECT_EQ(script.status, 200);
  EXPECT_EQ(script.content_type, "text/javascript");
  EXPECT_EQ(body_text(script.body), "export {};");
}

TEST(FrontEndServer, DecodesPercentEscapes) {
  auto style = serve_front_end(files, "/assets/a%20b.css");
  EXPECT_EQ(style.status, 200);
  EXPECT_EQ(body_text(style.body), "body{}");
}

TEST(FrontEndServer, ARouteOfThePageGetsThePage) {
  // The root, an empty path, extension-less routes, a bare folder name and an escaped route all
  // fall back to index.html.
  for (const char* path : {"/", "", "/k7/stable", "/news/12", "/assets", "/mods/a%20b"}) {
    auto answer = serve_front_end(files, path);
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.content_type, "text/html") << path;
    EXPECT_EQ(body_text(answer.body), "<!doctype html>") << path;
  }
}

TEST(FrontEndServer, MissingFilesAndClimbsAreNotFound) {
  // The list covers wrong case, an invalid escape, plain and escaped dot segments, escaped slashes
  // and backslashes, a double-encoded "%252e" that decodes once to a literal "%2e", an escaped NUL
  // and a dot-file. Each must give exactly the same 404 answer.
  for (const char* path : {"/missing.js", "/INDEX.HTML", "/k7/index.html", "/%zz", "/assets/../index.html",
                           "/..", "/../etc/passwd", "/./index.html", "/%2e%2e/etc/passwd",
                           "/%2E%2E%2Fetc%2Fpasswd", "/assets%2f..%2findex.html", "/%252e%252e/etc/passwd",
                           "/..%5cetc", "/a/..\\b", "/index.html%00", "/.hidden"}) {
    auto answer = serve_front_end(files, path);
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_EQ(answer.content_type, "text/plain") << path;
    EXPECT_EQ(body_text(answer.body), "Not found") << path;
  }
}

TEST(FrontEndServer, APageCarriesTheStyleNonceOfItsPolicy) {
  // The meta tag goes right after the opening head tag, and a page with no head tag gets it at the
  // very front.
  EXPECT_EQ(
      page_with_style_nonce(bytes("<!doctype html><html><head><title>x</title></head></html>"), "ab12"),
      R"(<!doctype html><html><head><meta name="style-nonce" content="ab12"><title>x</title></head></html>)");
  EXPECT_EQ(page_with_style_nonce(bytes("<p>no head</p>"), "ab12"),
            R"(<meta name="style-nonce" content="ab12"><p>no head</p>)");

  const std::string policy = front_end_content_policy("ab12");
  // Styles may come only from the page's own origin and the given nonce, and no source containing
  // "unsafe" may appear anywhere in the policy.
  EXPECT_TRUE(policy.contains("style-src 'self' 'nonce-ab12';")) << policy;
  EXPECT_FALSE(policy.contains("unsafe")) << policy;
}

}  // namespace
}  // namespace korvash::framework
