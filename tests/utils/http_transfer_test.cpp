/*
 * Tests HttpTransfer against LoopbackHttpServer. The on_head, on_body and on_wait hooks run during
 * perform(), and afterwards head_received() and header() describe the final answer. Seen and watch
 * record every head and the joined body, checking that each piece is non-empty and comes after
 * exactly one head. Covers redirects (final answer only, a loop limit, no Location, refusing https
 * to http), HEAD requests, non-ASCII paths, hooks that end a transfer, and telling a silent server
 * apart from one that cannot be reached, which FullListenQueue sets up. Also checks
 * is_visible_header_text.
 */
#include "utils/http_transfer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/loopback_http_server.hpp"
#include "support/quick_transfer_settings.hpp"
#include "support/self_signed_identity.hpp"
#include "support/temp_folder.hpp"
#include "utils/transfer_settings.hpp"

namespace korvash {
namespace {

using testing::Answer;
using testing::BodyFraming;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// What the hooks of one transfer saw.
struct Seen {
  std::vector<ResponseHead> heads;
  std::string body;
};

void watch(HttpTransfer& transfer, Seen& seen) {
  // Returning true lets the transfer go on; a hook returning false ends it, as EndsWhenAHookSaysSo
  // shows.
  transfer.on_head([&seen](const ResponseHead& head) {
    seen.heads.push_back(head);
    return true;
  });
  transfer.on_body([&seen](std::string_view piece) {
    EXPECT_FALSE(piece.empty());
    // Checked for every piece: the head comes first, and no second head follows.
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
  // The hook saw only /c: status 203 and Content-Length 5 for "final"; the 301 and 307 heads never
  // reached it.
  EXPECT_THAT(seen.heads, ElementsAre(ResponseHead{203, 5}));
  EXPECT_EQ(seen.body, "final");
  EXPECT_TRUE(transfer.head_received());
  // Lookup ignores case, reads the final answer's headers, and gives the first of the repeated
  // X-Step values.
  EXPECT_EQ(transfer.header("x-step"), "c");
  EXPECT_EQ(transfer.header("X-Missing"), std::nullopt);
  // Both a relative Location (/b) and an absolute one were followed.
  EXPECT_THAT(server.requests(), ElementsAre("GET /a", "GET /b", "GET /c"));
}

TEST(HttpTransfer, GivesNoLengthForAChunkedBody) {
  testing::LoopbackHttpServer server;
  server.set_answer("/chunked", Answer{.body = "pieces", .framing = BodyFraming::chunked});
  HttpTransfer transfer(server.url("/chunked"));
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  // A chunked body carries no Content-Length, so the length is nullopt.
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
  // 11 requests: the first plus 10 redirects followed before giving up, and the head hook was
  // never called.
  EXPECT_EQ(server.requests().size(), 11u);
}

// A redirect the client does not follow is the final answer.
TEST(HttpTransfer, ARedirectWithoutATargetIsTheAnswer) {
  testing::LoopbackHttpServer server;
  // With no Location the 302 is not followed, so its own 7-byte body is the answer.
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
  // Must be set before perform.
  transfer.request_head_only();
  Seen seen;
  watch(transfer, seen);
  ASSERT_EQ(transfer.perform(), Result<>());
  EXPECT_EQ(seen.heads.size(), 1u);
  // The head hook ran once, but no body was read although the answer has one.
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
  // The request line the server recorded must match the path exactly as written.
  EXPECT_THAT(server.requests(), ElementsAre("GET " + path));
}

TEST(HttpTransfer, EndsWhenAHookSaysSo) {
  testing::LoopbackHttpServer server;
  server.set_answer("/file", Answer{.body = "body"});
  server.set_answer("/stalled", Answer{.body = "x", .framing = BodyFraming::stalled, .declared_length = 100});

  HttpTransfer refused(server.url("/file"));
  bool body_seen = false;
  // A head hook returning false fails perform after the head has arrived, and the body hook is
  // never called.
  refused.on_head([](const ResponseHead&) { return false; });
  refused.on_body([&](std::string_view) { return body_seen = true; });
  EXPECT_FALSE(refused.perform().has_value());
  EXPECT_TRUE(refused.head_received());
  EXPECT_FALSE(body_seen);

  HttpTransfer stalled(server.url("/stalled"));
  int waits = 0;
  // on_wait runs while no data arrives; it returns false on the third call, so the transfer ends
  // after exactly 3 waits.
  stalled.on_wait([&] { return ++waits < 3; });
  EXPECT_FALSE(stalled.perform().has_value());
  EXPECT_EQ(waits, 3);
}

// What is asked for over TLS must not be fetched in the clear, where anyone on the way could change it.
TEST(HttpTransfer, FollowsARedirectFromHttpsOnlyToHttps) {
  testing::TempFolder folder;
  const testing::TlsIdentity identity = testing::make_self_signed_identity(folder.path());
  // Trusting the self-signed certificate lets the client accept the secure server.
  ScopedTransferSettings trusting(TransferSettings{.trusted_certificates = identity.certificate_file});
  testing::LoopbackHttpServer secure(identity);
  testing::LoopbackHttpServer plain;
  plain.set_answer("/file", Answer{.body = "in the clear"});
  secure.set_answer("/file", Answer{.body = "sealed"});
  secure.set_answer("/to-plain", Answer{.status = 302, .headers = {{"Location", plain.url("/file")}}});
  secure.set_answer("/to-secure", Answer{.status = 302, .headers = {{"Location", secure.url("/file")}}});
  plain.set_answer("/to-secure", Answer{.status = 302, .headers = {{"Location", secure.url("/file")}}});

  HttpTransfer downgraded(secure.url("/to-plain"));
  Seen seen;
  watch(downgraded, seen);
  // The downgrade is refused before the plain server is contacted, and no head reaches the hook.
  EXPECT_EQ(downgraded.perform(),
            fail("The server redirected the secure (https) address to one that is not secure, which is "
                 "refused."));
  EXPECT_THAT(seen.heads, IsEmpty());
  EXPECT_THAT(plain.requests(), IsEmpty());

  // Following https to https is allowed, and so is moving from plain http up to https.
  for (const std::string& url : {secure.url("/to-secure"), plain.url("/to-secure")}) {
    HttpTransfer kept(url);
    Seen kept_seen;
    watch(kept, kept_seen);
    ASSERT_EQ(kept.perform(), Result<>()) << url;
    EXPECT_EQ(kept_seen.body, "sealed") << url;
  }
}

// A listening socket whose queue is full: the system lets no further connection through.
class FullListenQueue {
 public:
  FullListenQueue() {
    // Binding to port 0 lets the system choose a free port, which getsockname reads back below.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 0);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Connections that are never accepted fill the queue; a test connects itself only once they are in.
    for (int& filler : fillers_) {
      // Non-blocking, so connect returns at once instead of waiting for room in the queue.
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
    }
  }
  // Copies are forbidden because a copy would close the same descriptors twice.
  FullListenQueue(const FullListenQueue&) = delete;
  FullListenQueue& operator=(const FullListenQueue&) = delete;
  ~FullListenQueue() {
    for (const int filler : fillers_) ::close(filler);
    ::close(listener_);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file"; }

 private:
  int listener_ = -1;
  int fillers_[4] = {};
  int port_ = 0;
};

TEST(HttpTransfer, TellsAServerThatStoppedAnsweringFromOneNeverReached) {
  ScopedTransferSettings quick(testing::quick_transfer_settings());
  testing::LoopbackHttpServer server;
  server.set_answer("/silent", Answer{.framing = BodyFraming::silent});
  FullListenQueue unreachable;

  HttpTransfer silent(server.url("/silent"));
  const Result<> stalled = silent.perform();
  ASSERT_FALSE(stalled.has_value());
  // Here the connection was made, but the server then sent nothing.
  EXPECT_THAT(stalled.error(), StartsWith("The server stopped answering.\nOperation too slow."));

  HttpTransfer unanswered(unreachable.url());
  const Result<> timed_out = unanswered.perform();
  ASSERT_FALSE(timed_out.has_value());
  // Here the connection never completes, so the error names reaching the server instead.
  EXPECT_THAT(timed_out.error(), StartsWith("The server could not be reached in time.\n"));
}

TEST(IsVisibleHeaderText, AllowsVisibleAsciiAndTabs) {
  // An empty value is allowed, and so are space, tab and ~.
  EXPECT_TRUE(is_visible_header_text(""));
  EXPECT_TRUE(is_visible_header_text(" Wed,\t21 Oct 2015 ~"));
  // Bytes at or above 0x80 (here UTF-8), DEL and other control characters are rejected.
  EXPECT_FALSE(is_visible_header_text("caf\xC3\xA9"));
  EXPECT_FALSE(is_visible_header_text("a\x7F"));
  EXPECT_FALSE(is_visible_header_text("a\x1F"));
}

}  // namespace
}  // namespace korvash
