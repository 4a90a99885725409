/*
 * Tests lossy UTF-8 decoding and validation with a table of byte strings and the text each decodes
 * to. Each invalid maximal subpart becomes one U+FFFD, and a string counts as valid exactly when
 * decoding leaves it unchanged. The cases cover ASCII runs, every sequence length, and truncated,
 * overlong, surrogate and out-of-range sequences.
 */
#include "base/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvash {
namespace {

struct Utf8Case {
  std::string name;
  std::string bytes;
  std::string text;  // what lossy decoding gives; equal to `bytes` exactly when they are valid
  friend void PrintTo(const Utf8Case& utf8, std::ostream* out) { *out << utf8.name; }
};

class Utf8TextTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8TextTest, DecodesWithOneReplacementPerMaximalSubpart) {
  const auto& [name, bytes, text] = GetParam();
  EXPECT_EQ(decode_utf8_lossy(bytes), text);
  // Validity is tied to decoding: valid input decodes to itself, and any replacement makes the two
  // differ.
  EXPECT_EQ(is_valid_utf8(bytes), bytes == text);
}

// The UTF-8 form of U+FFFD, as the name gives; it is undefined after the table so it does not leak
// into later code.
#define FFFD "\xEF\xBF\xBD"
// The ASCII cases place the invalid byte at the ninth and at the eighth position, covering both
// sides of an eight-byte boundary. Overlong, surrogate and above-range sequences give one
// replacement per byte, while a truncated but well-started sequence gives one for its whole prefix
// and keeps the byte after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8TextTest,
    ::testing::Values(Utf8Case{"Empty", "", ""},
                      Utf8Case{"LongAscii", "0123456789abcdefghij", "0123456789abcdefghij"},
                      Utf8Case{"EveryLength", "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF",
                               "\x7F\xC2\x80\xE2\x82\xAC\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF"},
                      Utf8Case{"InvalidByteAfterAWordOfAscii", "12345678\x80", "12345678" FFFD},
                      Utf8Case{"InvalidByteInsideTheFirstWord",
                               "1234567\xFF"
                               "89",
                               "1234567" FFFD "89"},
                      Utf8Case{"TruncatedSequenceKeepsTheNextByte",
                               "\xE2\x82"
                               "1",
                               FFFD "1"},
                      Utf8Case{"TruncatedAtTheEnd", "a\xF0\x9F\x98", "a" FFFD},
                      Utf8Case{"Overlong", "\xC0\xAF\xE0\x80\xAF", FFFD FFFD FFFD FFFD FFFD},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
                      Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80\xF5", FFFD FFFD FFFD FFFD FFFD},
                      // The Unicode standard's own example of maximal subparts.
                      Utf8Case{"StandardExample", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                               "a" FFFD FFFD FFFD "b" FFFD "c" FFFD FFFD "d"}),
    [](const auto& named) { return named.param.name; });
#undef FFFD

}  // namespace
}  // namespace korvash
