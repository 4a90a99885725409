#include "utils/http_transfer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/loopback_http_server.hpp"

namespace korvash {
namespace {

using testing::Answer;
using testing::BodyFraming;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the hooks of one transfer saw.
struct Seen {
  std::vector<ResponseHead> heads;
  std::string body;
};

void watch(HttpTransfer& transfer, Seen& seen) {
  transfer.on_head([&seen](const ResponseHead& head) {
    seen.heads.push_back(head);
    return true;
  });
  transfer.on_body([&seen](std::string_view piece) {
    EXPECT_FALSE(piece.empty());
    EXPECT_EQ(seen.heads.size(), 1u) << "a piece came before the head";
    seen.body.append(piece);
    return true;
  });
}

TEST(HttpTransfer, ShowsOnlyTheFinalAnswerOfARedirectChain) {
  testing::LoopbackHttpServer server;
  server.set_answer("/a",
                    Answer{.status = 301, .body = "moved", .headers = {{"Location", "/b"}, {"X-Step", "a"}}});
  server.set_answer("/b",
                    Answer{.status = 307, .headers = {{"Location", server.url("/c")}, {"X-Step", "b"}}});
  server.set_answer("/c",
                    Answer{.status = 203, .body = "final", .headers = {{"X-Step", "c"}, {"X-Step", "c2"}}});
  HttpTransfer transfer(server.url("/a"));
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  EXPECT_THAT(seen.heads, ElementsAre(ResponseHead{203, 5}));
  EXPECT_EQ(seen.body, "final");
  EXPECT_TRUE(transfer.head_received());
  EXPECT_EQ(transfer.header("x-step"), "c");
  EXPECT_EQ(transfer.header("X-Missing"), std::nullopt);
  EXPECT_THAT(server.requests(), ElementsAre("GET /a", "GET /b", "GET /c"));
}

TEST(HttpTransfer, GivesNoLengthForAChunkedBody) {
  testing::LoopbackHttpServer server;
  server.set_answer("/chunked", Answer{.body = "pieces", .framing = BodyFraming::chunked});
  HttpTransfer transfer(server.url("/chunked"));
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  EXPECT_THAT(seen.heads, ElementsAre(ResponseHead{200, std::nullopt}));
  EXPECT_EQ(seen.body, "pieces");
}

TEST(HttpTransfer, EndlessRedirectsAreNoAnswer) {
  testing::LoopbackHttpServer server;
  server.set_answer("/loop", Answer{.status = 302, .headers = {{"Location", "/loop"}}});
  HttpTransfer transfer(server.url("/loop"));
  Seen seen;
  watch(transfer, seen);
  EXPECT_FALSE(transfer.perform().has_value());
  EXPECT_FALSE(transfer.head_received());
  EXPECT_THAT(seen.heads, IsEmpty());
  EXPECT_EQ(server.requests().size(), 11u);
}

// A redirect the client does not follow is the final answer.
TEST(HttpTransfer, ARedirectWithoutATargetIsTheAnswer) {
  testing::LoopbackHttpServer server;
  server.set_answer("/odd", Answer{.status = 302, .body = "nowhere"});
  HttpTransfer transfer(server.url("/odd"));
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  EXPECT_THAT(seen.heads, ElementsAre(ResponseHead{302, 7}));
  EXPECT_EQ(seen.body, "nowhere");
}

TEST(HttpTransfer, SendsHeadWhenAskedAndReadsNoBody) {
  testing::LoopbackHttpServer server;
  server.set_answer("/file", Answer{.body = "not read", .headers = {{"Last-Modified", "today"}}});
  HttpTransfer transfer(server.url("/file"));
  transfer.request_head_only();
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  EXPECT_EQ(seen.heads.size(), 1u);
  EXPECT_EQ(seen.body, "");
  EXPECT_EQ(transfer.header("Last-Modified"), "today");
  EXPECT_THAT(server.requests(), ElementsAre("HEAD /file"));
}

// Game files are fetched by their names, which may hold spaces and letters outside ASCII.
TEST(HttpTransfer, RequestsAnAddressWithSpacesAndLettersOutsideAscii) {
  testing::LoopbackHttpServer server;
  const std::string path = "/files/with space/Grüße aus Þórsmörk.txt";
  server.set_answer(path, Answer{.body = "found"});
  HttpTransfer transfer(server.url(path));
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  EXPECT_EQ(seen.body, "found");
  EXPECT_THAT(server.requests(), ElementsAre("GET " + path));
}

TEST(HttpTransfer, EndsWhenAHookSaysSo) {
  testing::LoopbackHttpServer server;
  server.set_answer("/file", Answer{.body = "body"});
  server.set_answer("/stalled", Answer{.body = "x", .framing = BodyFraming::stalled, .declared_length = 100});

  HttpTransfer refused(server.url("/file"));
  bool body_seen = false;
  refused.on_head([](const ResponseHead&) { return false; });
  refused.on_body([&](std::string_view) { return body_seen = true; });
  EXPECT_FALSE(refused.perform().has_value());
  EXPECT_TRUE(refused.head_received());
  EXPECT_FALSE(body_seen);

  HttpTransfer stalled(server.url("/stalled"));
  int waits = 0;
  stalled.on_wait([&] { return ++waits < 3; });
  EXPECT_FALSE(stalled.perform().has_value());
  EXPECT_EQ(waits, 3);
}

TEST(IsVisibleHeaderText, AllowsVisibleAsciiAndTabs) {
  EXPECT_TRUE(is_visible_header_text(""));
  EXPECT_TRUE(is_visible_header_text(" Wed,\t21 Oct 2015 ~"));
  EXPECT_FALSE(is_visible_header_text("caf\xC3\xA9"));
  EXPECT_FALSE(is_visible_header_text("a\x7F"));
  EXPECT_FALSE(is_visible_header_text("a\x1F"));
}

}  // namespace
}  // namespace korvash
