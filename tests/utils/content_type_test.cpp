/*
 * Tests content_type_charset against a table of Content-Type values, each paired with the charset
 * it must find or none. Parameter names match regardless of case, while the value keeps its case.
 * Quoted values are unquoted with backslash escapes, the first charset wins and empty parameters
 * are skipped. A malformed type, a malformed parameter or a stray byte anywhere makes the whole
 * result empty.
 */
#include "utils/content_type.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace korvash {
namespace {

struct ContentTypeCase {
  std::string value;
  std::optional<std::string> charset;
};

// The value is printed in quotes, so leading spaces and the empty string show up in test names and
// failures.
void PrintTo(const ContentTypeCase& content_type, std::ostream* out) {
  *out << '"' << content_type.value << '"';
}

class ContentTypeCharsetTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(ContentTypeCharsetTest, FindsTheCharsetParameter) {
  EXPECT_EQ(content_type_charset(GetParam().value), GetParam().charset) << GetParam().value;
}

// A semicolon inside a quoted value does not start a parameter. A byte above ASCII or a control
// byte after the charset still empties the result, even though the charset itself was well formed.
INSTANTIATE_TEST_SUITE_P(
    Values, ContentTypeCharsetTest,
    ::testing::Values(ContentTypeCase{"text/plain; charset=utf-16le", "utf-16le"},
                      ContentTypeCase{"text/plain;charset=Latin1", "Latin1"},
                      ContentTypeCase{" text/plain ; format=flowed ;\tCHARSET=koi8-r ", "koi8-r"},
                      ContentTypeCase{"text/plain; charset=\"shift_jis\"", "shift_jis"},
                      ContentTypeCase{"text/plain; charset=\"a\\\"b\"", "a\"b"},
                      ContentTypeCase{"text/plain; charset=utf-8; charset=latin1", "utf-8"},
                      ContentTypeCase{"text/plain;; charset=utf-8;", "utf-8"},
                      ContentTypeCase{"text/plain", std::nullopt},
                      ContentTypeCase{"text/plain; name=\"x; charset=latin1\"", std::nullopt},
                      ContentTypeCase{"", std::nullopt}, ContentTypeCase{"charset=latin1", std::nullopt},
                      ContentTypeCase{"text/; charset=latin1", std::nullopt},
                      ContentTypeCase{"text/plain charset=latin1", std::nullopt},
                      ContentTypeCase{"text/plain; charset=", std::nullopt},
                      ContentTypeCase{"text/plain; charset=\"latin1", std::nullopt},
                      ContentTypeCase{"text/plain; charset=latin1; x=\xE9", std::nullopt},
                      ContentTypeCase{"text/plain; charset=latin1\x01", std::nullopt}));

}  // namespace
}  // namespace korvash
