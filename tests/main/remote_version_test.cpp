/*
 * Exercises fetch_remote_version and fetch_last_modified against a loopback HTTP server whose
 * answer for each path is set by the test. The version tests check how the body's bytes are
 * decoded: a leading mark first, then the charset parameter, else UTF-8. They also check trimming,
 * and how redirects, error statuses, cut-off bodies, unreachable addresses, stalls and oversized
 * bodies are reported. The Last-Modified tests check that only a HEAD request is sent and which
 * header text comes back. The stall tests run under quick transfer settings so they end fast.
 */
#include "main/remote_version.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/failing_answer.hpp"
#include "support/loopback_http_server.hpp"
#include "support/quick_transfer_settings.hpp"
#include "utils/transfer_settings.hpp"

namespace korvash {
namespace {

using testing::Answer;
using testing::BodyFraming;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// One row of the body table: the server's answer and the text the fetch must return.
struct VersionCase {
  const char* name;
  Answer answer;
  std::string expected;
};

void PrintTo(const VersionCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class RemoteVersionTest : public ::testing::TestWithParam<VersionCase> {
 protected:
  // gtest builds a new fixture for each test, so every case gets its own server and answers set in
  // one case do not reach another.
  testing::LoopbackHttpServer server_;
};

// Each case sets only the body and its framing or content type; the expected string is what
// remains after decoding and trimming.
TEST_P(RemoteVersionTest, RepliesTheDecodedTrimmedBody) {
  server_.set_answer("/version", GetParam().answer);
  EXPECT_EQ(fetch_remote_version(server_.url("/version")), GetParam().expected);
}

// Builds an answer that sets only the body and content type, leaving every other Answer field at
// its default. The content type defaults to text/plain with no charset, which the cases show is
// read as UTF-8.
Answer text(std::string body, std::string content_type = "text/plain") {
  return Answer{.body = std::move(body), .content_type = std::move(content_type)};
}

// A leading mark wins over any charset (mark_beats_charset, utf16le_mark). With no mark, a charset
// label applies, and latin1 is read as windows-1252. An unknown label, a missing header, a header
// with a high byte, or one that is not a media type all fall back to UTF-8, where bad bytes become
// U+FFFD. Trimming also removes Unicode spaces such as U+3000, U+00A0 and U+2028, and a chunked
// body is joined before decoding.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RemoteVersionTest,
    ::testing::Values(
        VersionCase{"line_end", text("1.2.3\r\n"), "1.2.3"},
        VersionCase{"utf8_mark",
                    text("\xEF\xBB\xBF"
                         "1.2.3"),
                    "1.2.3"},
        VersionCase{"utf16le_by_charset",
                    text(std::string("1\0.\0\xE9\0", 6), "text/plain; charset=utf-16le"), "1.\u00E9"},
        VersionCase{"utf16be_mark",
                    text(std::string("\xFE\xFF\0"
                                     "2\0.\0"
                                     "0",
                                     8)),
                    "2.0"},
        VersionCase{"utf16le_mark",
                    text(std::string("\xFF\xFE"
                                     "3\0",
                                     4),
                         "text/plain; charset=windows-1252"),
                    "3"},
        VersionCase{"mark_beats_charset", text("\xEF\xBB\xBF\xC3\xA9", "text/plain; charset=latin1"),
                    "\u00E9"},
        VersionCase{"latin1_is_windows_1252", text("\xE9\x80", "text/plain;charset=\"Latin1\""),
                    "\u00E9\u20AC"},
        VersionCase{"unknown_label_is_utf8", text("\xC3\xA9", "text/plain; charset=klingon"), "\u00E9"},
        VersionCase{"no_content_type_is_utf8", Answer{.body = "\xC3\xA9", .content_type = std::nullopt},
                    "\u00E9"},
        VersionCase{"content_type_with_high_byte_is_utf8", text("\xE9", "text/plain; charset=latin1; x=\xE9"),
                    "\uFFFD"},
        VersionCase{"content_type_not_a_media_type_is_utf8", text("\xE9", "charset=latin1"), "\uFFFD"},
        VersionCase{"malformed_utf8",
                    text("1.\xFF"
                         "2"),
                    "1.\uFFFD2"},
        VersionCase{"empty", text(""), ""}, VersionCase{"white_space_only", text(" \t\r\n"), ""},
        VersionCase{"unicode_spaces", text("\u3000\u00A0\u2028 1.2 beta\u0085\u2003"), "1.2 beta"},
        VersionCase{"chunked", Answer{.body = "4.5.6\n", .framing = BodyFraming::chunked}, "4.5.6"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(FetchRemoteVersion, FollowsARedirect) {
  testing::LoopbackHttpServer server;
  // A 302 whose Location names /version must be followed, so the body comes from the second path.
  server.set_answer("/old", Answer{.status = 302, .headers = {{"Location", server.url("/version")}}});
  server.set_answer("/version", text("7.0"));
  EXPECT_EQ(fetch_remote_version(server.url("/old")), "7.0");
}

// An error page must not be offered as a new version.
TEST(FetchRemoteVersion, RefusesAnAnswerThatIsNotASuccess) {
  testing::LoopbackHttpServer server;
  // 301 is included: a redirect status with no Location header is still a failure, not a body to
  // return.
  for (const int status : {404, 500, 301}) {
    const std::string path = "/status" + std::to_string(status);
    server.set_answer(path, Answer{.status = status, .body = "<html>Not here</html>"});
    const std::string url = server.url(path);
    // The error is the URL line followed by the status on its own line; for 404 the second line
    // reads HTTP status 404.
    EXPECT_EQ(fetch_remote_version(url), fail("Failed to fetch remote version from `" + url +
                                              "`.\nHTTP status " + std::to_string(status)));
  }
}

TEST(FetchRemoteVersion, TellsNoAnswerFromABodyThatBreaksOff) {
  testing::LoopbackHttpServer server;
  // The body is three bytes but declares 100 and then breaks off. The fetch must report a read
  // failure with some detail after the first line, not return 1.2.
  server.set_answer("/version",
                    Answer{.body = "1.2", .framing = BodyFraming::cut_short, .declared_length = 100});
  const auto cut = fetch_remote_version(server.url("/version"));
  ASSERT_FALSE(cut.has_value());
  EXPECT_THAT(cut.error(), StartsWith("Failed to read remote version response.\n"));
  EXPECT_GT(cut.error().size(), std::string("Failed to read remote version response.\n").size());

  // Port 1 on loopback, text that is no URL, and a file URL all fail before any body is read. Each
  // therefore gets the fetch message naming the URL, not the read message.
  for (const std::string url : {"http://127.0.0.1:1/version", "::not an address::", "file:///etc/hostname"}) {
    const auto unanswered = fetch_remote_version(url);
    ASSERT_FALSE(unanswered.has_value()) << url;
    EXPECT_THAT(unanswered.error(), StartsWith("Failed to fetch remote version from `" + url + "`.\n"));
  }
}

class RemoteVersionFailureTest : public ::testing::TestWithParam<testing::FailingAnswer> {
 protected:
  // The quick settings hold for the fixture's lifetime so that stall and size limits trip within
  // the test. Declared before server_, they are undone only after the server has been destroyed.
  ScopedTransferSettings quick_ = ScopedTransferSettings(testing::quick_transfer_settings());
  testing::LoopbackHttpServer server_;
};

// A version check runs every few minutes: it must neither hang on a server that stopped answering nor
// take in whatever a server sends.
TEST_P(RemoteVersionFailureTest, EndsAStalledServerAndAnOversizedBodyClearly) {
  // Each FailingAnswer pairs a misbehaving answer with its expected message. with_url puts the
  // real address into the {url} placeholder, and only the start of the error is compared.
  server_.set_answer("/version", GetParam().answer);
  const std::string url = server_.url("/version");
  const auto reply = fetch_remote_version(url);
  ASSERT_FALSE(reply.has_value());
  EXPECT_THAT(reply.error(), StartsWith(testing::with_url(GetParam().message, url)));
}

// unending_text_answers gets the two message starts this fetch uses: the fetch one, with a {url}
// placeholder, and the read one, without.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteVersionFailureTest,
    ::testing::ValuesIn(testing::unending_text_answers("Failed to fetch remote version from `{url}`.",
                                                       "Failed to read remote version response.")),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// A Last-Modified row; expected is nullopt when the header must count as absent.
struct LastModifiedCase {
  const char* name;
  Answer answer;
  std::optional<std::string> expected;
};

void PrintTo(const LastModifiedCase& test_case, std::ostream* out) {
  *out << test_case.name;
}

class LastModifiedTest : public ::testing::TestWithParam<LastModifiedCase> {
 protected:
  testing::LoopbackHttpServer server_;
};

// The fetch must succeed whatever the status. The server must have seen exactly one request, a
// HEAD, so no body is ever downloaded.
TEST_P(LastModifiedTest, RepliesTheVisibleHeaderText) {
  server_.set_answer("/file.zip", GetParam().answer);
  const auto value = fetch_last_modified(server_.url("/file.zip"));
  ASSERT_TRUE(value.has_value()) << value.error();
  EXPECT_EQ(*value, GetParam().expected);
  EXPECT_THAT(server_.requests(), ElementsAre("HEAD /file.zip"));
}

// An answer with a fixed body and one Last-Modified header; the status can be changed to show that
// it is not checked.
Answer modified(std::string value, int status = 200) {
  return Answer{.status = status, .body = "body", .headers = {{"Last-Modified", std::move(value)}}};
}

// The header text is passed on as sent, tab included and with no date parsing. A value with a byte
// above 0x7F counts as absent, as does a missing header, and of two headers the first is taken.
INSTANTIATE_TEST_SUITE_P(
    Headers, LastModifiedTest,
    ::testing::Values(
        LastModifiedCase{"date", modified("Wed, 21 Oct 2015 07:28:00 GMT"), "Wed, 21 Oct 2015 07:28:00 GMT"},
        LastModifiedCase{"tab_kept", modified("Wed,\t21 Oct 2015"), "Wed,\t21 Oct 2015"},
        LastModifiedCase{"not_a_date_passed_on", modified("yesterday"), "yesterday"},
        LastModifiedCase{"high_byte_is_null", modified("Wed, 21 Oct 2015 \xE9t\xE9"), std::nullopt},
        LastModifiedCase{"absent_is_null", Answer{.body = "body"}, std::nullopt},
        LastModifiedCase{"error_status_still_read", modified("Thu, 01 Jan 2015 00:00:00 GMT", 404),
                         "Thu, 01 Jan 2015 00:00:00 GMT"},
        LastModifiedCase{"first_of_two",
                         Answer{.headers = {{"Last-Modified", "first"}, {"Last-Modified", "second"}}},
                         "first"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(FetchLastModified, RejectsWhenNoAnswerComes) {
  // An unreachable port and text that is no URL both fail at the request itself, with the HEAD
  // message naming the URL.
  for (const std::string url : {"http://127.0.0.1:1/file.zip", "::not an address::"}) {
    const auto unanswered = fetch_last_modified(url);
    ASSERT_FALSE(unanswered.has_value()) << url;
    EXPECT_THAT(unanswered.error(), StartsWith("Failed to send HEAD request to `" + url + "`.\n"));
  }

  ScopedTransferSettings quick(testing::quick_transfer_settings());
  testing::LoopbackHttpServer server;
  // The server is set to send nothing. Under the quick settings, the HEAD must give up with the
  // stopped-answering line after the URL line.
  server.set_answer("/file.zip", Answer{.framing = BodyFraming::silent});
  const std::string url = server.url("/file.zip");
  const auto stalled = fetch_last_modified(url);
  ASSERT_FALSE(stalled.has_value());
  EXPECT_THAT(stalled.error(),
              StartsWith("Failed to send HEAD request to `" + url + "`.\nThe server stopped answering.\n"));
}

}  // namespace
}  // namespace korvash
