/*
 * Checks decode_text, which turns bytes in the encoding named by a label into UTF-8 text,
 * following the labels and decoders of the WHATWG Encoding Standard. One parameterized test runs
 * four case sets: every encoding, label spelling and fallback, byte-order marks, and malformed
 * input. Each case compares the whole output, so the cases also pin how errors are replaced.
 */
#include "utils/text_decoding.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace korvash {
namespace {

// bytes is the input in the labelled encoding and expected is the UTF-8 result. Cases holding NUL
// bytes build their std::string with an explicit length.
struct DecodingCase {
  const char* label;
  std::string bytes;
  std::string expected;
};

// gtest uses this to show a failing parameter. It prints only the label because the bytes may not
// be printable.
void PrintTo(const DecodingCase& decoding, std::ostream* out) {
  *out << '"' << decoding.label << '"';
}

// In the encoding set, "ascii" selects windows-1252, so 0x80 gives U+20AC while 0x81 stays U+0081.
// "unicodefffe" is big-endian UTF-16 and "ucs-2" little-endian. x-user-defined maps 0x80 to U+F780
// and keeps ASCII. gb18030's four-byte sequence reaches U+20000. "iso-2022-kr" selects the
// replacement encoding, so non-empty input becomes one U+FFFD.
class DecodeTextTest : public ::testing::TestWithParam<DecodingCase> {};

// A UTF-8 mark makes C3 A9 under latin1 one é. FF FE and FE FF pick little- and big-endian UTF-16
// even under "utf-8", and a mark applies under "replacement" too. Only the first mark is removed,
// so a second stays as U+FEFF. ED A0 80 gives three U+FFFD, one per byte, since ED may not be
// followed by A0. A lone trailing UTF-16 byte or an unpaired high surrogate gives one U+FFFD.
// Unassigned ISO-8859-3 0xA5 and the invalid Shift_JIS lead 0xFF keep the following ASCII byte.
TEST_P(DecodeTextTest, DecodesByTheLabel) {
  EXPECT_EQ(decode_text(GetParam().bytes, GetParam().label), GetParam().expected) << GetParam().label;
}

// One label per encoding of the standard (rarely its own name), so each decoder is reached once.
INSTANTIATE_TEST_SUITE_P(
    EveryEncoding, DecodeTextTest,
    ::testing::Values(DecodingCase{"csibm866", "\xC0\xC1\xC2", "\u2514\u2534\u252C"},
                      DecodingCase{"latin2", "\xC0\xC1\xC2", "\u0154\u00C1\u00C2"},
                      DecodingCase{"l3", "\xA1\xA6\xC5", "\u0126\u0124\u010A"},
                      DecodingCase{"iso_8859-4:1988", "\xC0\xC1\xC2", "\u0100\u00C1\u00C2"},
                      DecodingCase{"cyrillic", "\xC0\xC1\xC2", "\u0420\u0421\u0422"},
                      DecodingCase{"arabic", "\xC1\xC2\xC3", "\u0621\u0622\u0623"},
                      DecodingCase{"greek", "\xC0\xC1\xC2", "\u0390\u0391\u0392"},
                      DecodingCase{"hebrew", "\xDF\xE0\xE1", "\u2017\u05D0\u05D1"},
                      DecodingCase{"logical", "\xDF\xE0\xE1", "\u2017\u05D0\u05D1"},
                      DecodingCase{"latin6", "\xC0\xC1\xC2", "\u0100\u00C1\u00C2"},
                      DecodingCase{"iso885913", "\xC0\xC1\xC2", "\u0104\u012E\u0100"},
                      DecodingCase{"iso8859-14", "\xA1\xA2\xA6", "\u1E02\u1E03\u1E0A"},
                      DecodingCase{"l9", "\xA4\xA6\xBC", "\u20AC\u0160\u0152"},
                      DecodingCase{"iso-8859-16", "A\xA1\xA2\xA4\x80", "A\u0104\u0105\u20AC\u0080"},
                      DecodingCase{"koi", "\xC0\xC1\xC2", "\u044E\u0430\u0431"},
                      DecodingCase{"koi8-ru", "\xC0\xC1\xC2", "\u044E\u0430\u0431"},
                      DecodingCase{"x-mac-roman", "\xC0\xC1\xC2", "\u00BF\u00A1\u00AC"},
                      DecodingCase{"tis-620", "\xC0\xC1\xC2", "\u0E20\u0E21\u0E22"},
                      DecodingCase{"x-cp1250", "\xC0\xC1\xC2", "\u0154\u00C1\u00C2"},
                      DecodingCase{"cp1251", "\xC0\xC1\xC2", "\u0410\u0411\u0412"},
                      DecodingCase{"ascii", "\xC0\x80\x81", "\u00C0\u20AC\u0081"},
                      DecodingCase{"cp1253", "\xC0\xC1\xC2", "\u0390\u0391\u0392"},
                      DecodingCase{"latin5", "\xD0\xDD\xFE", "\u011E\u0130\u015F"},
                      DecodingCase{"cp1255", "\xC0\xC1\xC2", "\u05B0\u05B1\u05B2"},
                      DecodingCase{"cp1256", "\xC0\xC1\xC2", "\u06C1\u0621\u0622"},
                      DecodingCase{"cp1257", "\xC0\xC1\xC2", "\u0104\u012E\u0100"},
                      DecodingCase{"cp1258", "\xC3\xCC\xD2", "\u0102\u0300\u0309"},
                      DecodingCase{"x-mac-ukrainian", "\xC0\xC1\xC2", "\u0458\u0405\u00AC"},
                      DecodingCase{"gb2312", "\xD6\xD0\xCE\xC4", "\u4E2D\u6587"},
                      DecodingCase{"gb18030", "\xD6\xD0\xCE\xC4\x95\x32\x82\x36", "\u4E2D\u6587\U00020000"},
                      DecodingCase{"big5-hkscs", "\xA4\xA4\xA4\xE5", "\u4E2D\u6587"},
                      DecodingCase{"x-euc-jp", "\xC6\xFC\xCB\xDC\xB8\xEC", "\u65E5\u672C\u8A9E"},
                      DecodingCase{"csiso2022jp", "\x1B\x24\x42\x46\x7C\x4B\x5C\x38\x6C\x1B\x28\x42",
                                   "\u65E5\u672C\u8A9E"},
                      DecodingCase{"windows-31j", "\x93\xFA\x96\x7B\x8C\xEA", "\u65E5\u672C\u8A9E"},
                      DecodingCase{"ks_c_5601-1987", "\xC7\xD1\xB1\xB9\xBE\xEE", "\uD55C\uAD6D\uC5B4"},
                      DecodingCase{"unicodefffe", std::string("\x00\xE9\x4E\x2D", 4), "\u00E9\u4E2D"},
                      DecodingCase{"ucs-2", std::string("\xE9\x00\x2D\x4E", 4), "\u00E9\u4E2D"},
                      DecodingCase{"unicode-1-1-utf-8", "\xC3\xA9\xE4\xB8\xAD", "\u00E9\u4E2D"},
                      DecodingCase{"x-user-defined", "a\x80\xFF", "a\uF780\uF7FF"},
                      DecodingCase{"iso-2022-kr", "anything", "\uFFFD"}));

// Labels are trimmed of whitespace and matched case-insensitively, and " \tUTF-16\r\n" means
// little-endian UTF-16. "" and "latin 1" are not labels and decode as UTF-8, so C3 A9 gives é
// rather than the two characters latin1 would give. "replacement" on empty input gives empty text,
// not U+FFFD.
INSTANTIATE_TEST_SUITE_P(Labels, DecodeTextTest,
                         ::testing::Values(DecodingCase{" \tUTF-16\r\n", std::string("A\0", 2), "A"},
                                           DecodingCase{"LaTiN1", "\xE9", "\u00E9"},
                                           DecodingCase{"", "\xC3\xA9", "\u00E9"},
                                           DecodingCase{"latin 1", "\xC3\xA9", "\u00E9"},
                                           DecodingCase{"utf-16le ", std::string("B\0", 2), "B"},
                                           DecodingCase{"replacement", "", ""}));

// A byte-order mark decides over the label and is not part of the text.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMarks, DecodeTextTest,
    ::testing::Values(DecodingCase{"latin1", "\xEF\xBB\xBF\xC3\xA9", "\u00E9"},
                      DecodingCase{"utf-8", std::string("\xFF\xFE\xE9\x00", 4), "\u00E9"},
                      DecodingCase{"utf-8", std::string("\xFE\xFF\x00\xE9", 4), "\u00E9"},
                      DecodingCase{"replacement", "\xEF\xBB\xBFok", "ok"},
                      DecodingCase{"utf-8", "\xEF\xBB\xBF\xEF\xBB\xBF", "\uFEFF"}));

// Bad input never fails: each malformed sequence is one U+FFFD.
INSTANTIATE_TEST_SUITE_P(Malformed, DecodeTextTest,
                         ::testing::Values(DecodingCase{"utf-8",
                                                        "a\xFF"
                                                        "b\xC3",
                                                        "a\uFFFD"
                                                        "b\uFFFD"},
                                           DecodingCase{"utf-8", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                                           DecodingCase{"utf-16le", std::string("A\0B", 3), "A\uFFFD"},
                                           DecodingCase{"utf-16le",
                                                        std::string("\x00\xD8"
                                                                    "A\0",
                                                                    4),
                                                        "\uFFFDA"},
                                           DecodingCase{"iso-8859-3",
                                                        "a\xA5"
                                                        "b",
                                                        "a\uFFFD"
                                                        "b"},
                                           DecodingCase{"shift_jis",
                                                        "\xFF"
                                                        "a",
                                                        "\uFFFD"
                                                        "a"}));

}  // namespace
}  // namespace korvash
