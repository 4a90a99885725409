/*
 * Tests splitting a Windows command line into arguments and quoting one argument so that it splits
 * back unchanged. A table gives the split for blanks, quotes and backslash runs before quotes.
 * Round-trip tests pass quoted texts through the splitter alone and beside other arguments, and a
 * last test pins the exact quoted form.
 */
#include "base/windows_command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvash {
namespace {

using Arguments = std::vector<std::string>;

struct SplitCase {
  const char* name;
  const char* text;
  Arguments arguments;

  friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class WindowsCommandLineSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WindowsCommandLineSplitTest, ReadsTheArgumentsAsTheCRuntimeDoes) {
  EXPECT_EQ(split_windows_arguments(GetParam().text), GetParam().arguments);
}

// Backslashes are literal unless a quote follows. Before a quote, an even run is halved and the
// quote toggles quoting, while an odd run is halved and makes the quote literal. Inside quotes two
// quotes give one literal quote, and an unclosed quote runs to the end. InstallerSwitches shows an
// unquoted path with a space splitting in two.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLineSplitTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanks", " \t  ", {}},
        SplitCase{"SpacesAndTabsSeparate", "  a b\t\tc  ", {"a", "b", "c"}},
        SplitCase{
            "InstallerSwitches", R"(/S /D=C:\Games\Korvash CE)", {"/S", R"(/D=C:\Games\Korvash)", "CE"}},
        SplitCase{"QuotesKeepBlanks", R"("a b" c)", {"a b", "c"}},
        SplitCase{"QuotesInsideAWord", R"(ab"c d"ef)", {"abc def"}},
        SplitCase{"EmptyQuotesAreAnArgument", R"(a "" b)", {"a", "", "b"}},
        SplitCase{"OnlyEmptyQuotes", R"("")", {""}},
        SplitCase{"BackslashesWithoutAQuoteStay", R"(C:\a\\b\)", {R"(C:\a\\b\)"}},
        SplitCase{"OddBackslashesMakeTheQuoteLiteral", R"(a\"b a\\\"b)", {R"(a"b)", R"(a\"b)"}},
        SplitCase{"EvenBackslashesLeaveTheQuoteOpening", R"(a\\"b c")", {R"(a\b c)"}},
        SplitCase{"DoubledBackslashBeforeTheClosingQuote", R"("C:\\" x)", {R"(C:\)", "x"}},
        SplitCase{"SingleBackslashSwallowsTheClosingQuote", R"("C:\" x)", {R"(C:" x)"}},
        SplitCase{"TwoQuotesInsideQuotesGiveOne", R"("a""b c" d)", {R"(a"b c)", "d"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", R"(x "open to the end )", {"x", "open to the end "}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class WindowsCommandLineQuoteTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowsCommandLineQuoteTest, AQuotedTextComesBackUnchanged) {
  const std::string text = GetParam();
  // Quoting alone must yield exactly one argument, even for the empty text.
  EXPECT_EQ(split_windows_arguments(quote_windows_argument(text)), Arguments{text});
  // Among other arguments the quoted form must also end cleanly, so that the next argument starts
  // where it should.
  EXPECT_EQ(split_windows_arguments("--switch " + quote_windows_argument(text) + " " +
                                    quote_windows_argument(text)),
            (Arguments{"--switch", text, text}));
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowsCommandLineQuoteTest,
                         ::testing::Values("", "plain", "/S /D=C:\\Games\\Korvash CE", "/S /D=C:\\",
                                           "ends in two\\\\", "say \"hi\"", "\\\"", "\"\"",
                                           "tab\tand\nnew line", "\\\\server\\share"));

TEST(WindowsCommandLineQuoteFormTest, ATextWithoutQuotesOrAFinalBackslashIsOnlyPutInQuotes) {
  EXPECT_EQ(quote_windows_argument(R"(/S /D=C:\Games\Korvash CE)"), R"("/S /D=C:\Games\Korvash CE")");
  // The final backslash is doubled so it does not escape the closing quote, and "C:\\" then reads
  // back as C:\.
  EXPECT_EQ(quote_windows_argument(R"(/S /D=C:\)"), R"("/S /D=C:\\")");
  // Each inner quote gets a backslash of its own.
  EXPECT_EQ(quote_windows_argument(R"(say "hi")"), R"("say \"hi\"")");
}

}  // namespace
}  // namespace korvash
