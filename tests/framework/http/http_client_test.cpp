/*
 * Tests the HTTP client against local recording servers. It covers what the client sends, what it
 * refuses before sending, how it follows redirects within its scope of allowed origins, and how it
 * caps an answer's size and time. fetch() turns the callback API into a blocking call with a
 * 20-second limit. client_for builds a scope holding exactly the given servers' origins. Each
 * server records the requests it received, so a test can check both the answer and what reached
 * the server.
 */
#include "framework/http/http_client.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "support/recording_http_server.hpp"

namespace korvash::framework {
namespace {

using testing::RecordingServer;

using namespace std::chrono_literals;

// The client's answer, waited for.
Result<HttpResponse> fetch(HttpClient& client, HttpRequest request) {
  // The promise is shared with the callback, so it stays alive even if the wait below times out
  // first.
  auto promise = std::make_shared<std::promise<Result<HttpResponse>>>();
  auto answer = promise->get_future();
  client.fetch(std::move(request),
               [promise](Result<HttpResponse> response) { promise->set_value(std::move(response)); });
  // Bounds a hanging client so the test fails with an error instead of blocking.
  if (answer.wait_for(20s) != std::future_status::ready) return fail("no answer");
  return answer.get();
}

std::string header(const HttpResponse& response, std::string_view name) {
  // Returns the first exactly matching key, or an empty string if none matches. Callers pass
  // lower-case names, as the client reports names that way (see x-trace below).
  for (const auto& [key, value] : response.headers)
    if (key == name) return value;
  return {};
}

HttpClient client_for(std::initializer_list<const RecordingServer*> servers) {
  std::vector<HttpScopeEntry> entries;
  for (const auto* server : servers) entries.push_back({.origin = server->origin()});
  return HttpClient(HttpScope(entries));
}

TEST(HttpClient, SendsTheMethodHeadersAndBodyAndReturnsTheWholeAnswer) {
  RecordingServer server([](const httplib::Request& request, httplib::Response& response) {
    response.status = request.method == "POST" ? 201 : 404;
    response.set_header("X-Trace", "one");
    response.set_header("X-Trace", "two");
    // The explicit length 9 keeps the leading NUL that a C string would stop at. The body must
    // come back byte for byte.
    response.set_content(std::string("\0\xff\x01 bytes", 9), "application/octet-stream");
  });
  HttpClient client = client_for({&server});

  auto posted =
      fetch(client, {.method = "POST",
                     .url = server.url("/api/authentication/login"),
                     .headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t0k"}},
                     .body = R"({"email":"a@b.c"})"});
  ASSERT_TRUE(posted) << posted.error();
  EXPECT_EQ(posted->status, 201);
  EXPECT_EQ(posted->body, std::string("\0\xff\x01 bytes", 9));
  EXPECT_EQ(header(*posted, "content-type"), "application/octet-stream");
  HttpHeaders traces;
  std::ranges::copy_if(posted->headers, std::back_inserter(traces),
                       [](const auto& h) { return h.first == "x-trace"; });
  // Both repeated headers survive, lower-cased and in their order.
  EXPECT_EQ(traces, (HttpHeaders{{"x-trace", "one"}, {"x-trace", "two"}}));

  auto got = fetch(client, {.method = "GET", .url = server.url("/missing")});
  ASSERT_TRUE(got) << got.error();
  // A 404 is still a successful fetch; errors are kept for refusals and failed transfers.
  EXPECT_EQ(got->status, 404) << "any status is an answer";

  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/api/authentication/login");
  EXPECT_EQ(seen[0].body, R"({"email":"a@b.c"})");
  EXPECT_EQ(seen[0].headers.find("Content-Type")->second, "application/json");
  EXPECT_EQ(seen[0].headers.find("Authorization")->second, "Bearer t0k");
  // A POST body must go out without an Expect header.
  EXPECT_FALSE(seen[0].headers.contains("Expect"));
  EXPECT_EQ(seen[1].method, "GET");
  // The same client port on both requests means the connection was kept open and reused.
  EXPECT_EQ(seen[0].client_port, seen[1].client_port)
      << "the second request reused the first one's connection";
}

TEST(HttpClient, ATextBodyWithoutATypeIsSentAsText) {
  RecordingServer server;
  HttpClient client = client_for({&server});
  ASSERT_TRUE(fetch(client, {.method = "POST", .url = server.url("/x"), .body = "plain"}));
  // Without a given Content-Type, a string body is sent as UTF-8 plain text.
  EXPECT_EQ(server.seen().at(0).headers.find("Content-Type")->second, "text/plain;charset=UTF-8");
}

TEST(HttpClient, RefusedRequestsAreNeverSent) {
  RecordingServer server;
  RecordingServer outside;
  HttpClient client = client_for({&server});
  struct Case {
    HttpRequest request;
    std::string refusal;
  };
  // Each case trips a different check: an origin outside the scope (same host, other port), a
  // method other than GET or POST, a GET with a body, a header name with a blank, a value with a
  // line break, and a header the client writes itself.
  const Case cases[] = {
      {{.method = "GET", .url = outside.url("/x")},
       fmt::format("The address {} is refused: port {} is not the port of the host 127.0.0.1.",
                   outside.url("/x"), outside.port())},
      {{.method = "DELETE", .url = server.url("/x")}, "The method must be GET or POST."},
      {{.method = "GET", .url = server.url("/x"), .body = "b"}, "A GET request has no body."},
      {{.method = "GET", .url = server.url("/x"), .headers = {{"Bad Name", "v"}}},
       "\"Bad Name\" is not a header name."},
      {{.method = "GET", .url = server.url("/x"), .headers = {{"X-A", "v\r\nX-Injected: 1"}}},
       "The value of the header X-A holds a line break or NUL."},
      {{.method = "GET", .url = server.url("/x"), .headers = {{"host", "evil.example"}}},
       "The header host is the client's to write."},
  };
  for (const auto& [request, refusal] : cases) {
    auto answer = fetch(client, request);
    ASSERT_FALSE(answer) << request.url;
    EXPECT_EQ(answer.error(), refusal);
  }
  // Neither server saw a request, so every refusal happens before connecting.
  EXPECT_TRUE(server.seen().empty());
  EXPECT_TRUE(outside.seen().empty());
}

TEST(HttpClient, FollowsRedirectsWithinTheScopeAsABrowserDoes) {
  RecordingServer other([](const httplib::Request& request, httplib::Response& response) {
    response.set_content("final " + request.method + " " + request.body, "text/plain");
  });
  RecordingServer server([&](const httplib::Request& request, httplib::Response& response) {
    // set_redirect returns void, so return just ends the handler once the redirect is set.
    if (request.path == "/see-other") return response.set_redirect("/final", 303);
    if (request.path == "/found") return response.set_redirect("/final", 302);
    if (request.path == "/temporary") return response.set_redirect("/final", 307);
    if (request.path == "/elsewhere") return response.set_redirect(other.url("/final"), 302);
    response.set_content("final " + request.method + " " + request.body, "text/plain");
  });
  HttpClient client = client_for({&server, &other});
  struct Case {
    const char* path;
    const char* method_after;
    const char* body_after;
  };
  // A 303 or 302 turns the POST into a bodiless GET, while a 307 repeats the POST with its body.
  for (const auto& [path, method_after, body_after] :
       {Case{"/see-other", "GET", ""}, Case{"/found", "GET", ""}, Case{"/temporary", "POST", "kept"}}) {
    auto answer = fetch(client, {.method = "POST",
                                 .url = server.url(path),
                                 .headers = {{"Content-Type", "text/plain"}, {"Authorization", "Bearer t"}},
                                 .body = "kept"});
    ASSERT_TRUE(answer) << path << ": " << answer.error();
    EXPECT_EQ(answer->status, 200) << path;
    EXPECT_EQ(answer->body, fmt::format("final {} {}", method_after, body_after)) << path;
    const auto last = server.seen().back();
    // Content-Type follows the body: it is present only when the redirected request is still a
    // POST.
    EXPECT_EQ(last.headers.contains("Content-Type"), std::string_view(method_after) == "POST") << path;
    EXPECT_EQ(last.headers.find("Authorization")->second, "Bearer t") << "same server, same credentials";
  }

  auto moved = fetch(
      client, {.method = "GET", .url = server.url("/elsewhere"), .headers = {{"Authorization", "Bearer t"}}});
  ASSERT_TRUE(moved) << moved.error();
  EXPECT_EQ(moved->body, "final GET ");
  ASSERT_EQ(other.seen().size(), 1u);
  // Crossing to another allowed origin drops Authorization, so the token reaches only the server
  // it was sent to.
  EXPECT_FALSE(other.seen()[0].headers.contains("Authorization")) << "credentials stay with their server";
}

TEST(HttpClient, ARedirectOutOfTheScopeIsRefusedBeforeItIsFollowed) {
  RecordingServer outside([](const httplib::Request&, httplib::Response& response) {
    response.set_content("secret", "text/plain");
  });
  RecordingServer server([&](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/loop") return response.set_redirect("/loop", 302);
    // Every path but /loop redirects out of scope; /loop redirects to itself forever.
    response.set_redirect(outside.url("/steal"), 302);
  });
  HttpClient client = client_for({&server});

  auto answer = fetch(client, {.method = "GET", .url = server.url("/go")});
  ASSERT_FALSE(answer);
  // The refusal names both the first address and the redirect target, and the outside server is
  // never contacted.
  EXPECT_EQ(answer.error(),
            fmt::format("The request to {} was redirected. The address {} is refused: port {} is not "
                        "the port of the host 127.0.0.1.",
                        server.url("/go"), outside.url("/steal"), outside.port()));
  EXPECT_TRUE(outside.seen().empty());

  auto looping = fetch(client, {.method = "GET", .url = server.url("/loop")});
  ASSERT_FALSE(looping);
  EXPECT_EQ(looping.error(),
            fmt::format("The request to {} was redirected more than 10 times.", server.url("/loop")));
}

TEST(HttpClient, AnAnswerLargerThanTheCapIsRefused) {
  RecordingServer server([](const httplib::Request& request, httplib::Response& response) {
    // Each call writes a 1 MiB piece until twice max_http_body_bytes has gone out.
    const std::string piece(1 << 20, 'x');
    // Twice the cap, in case the server compresses what it sends.
    auto provider = [piece](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= 2 * max_http_body_bytes) {
        sink.done();
        return true;
      }
      sink.write(piece.data(), piece.size());
      return true;
    };
    if (request.path == "/chunked") {
      response.set_chunked_content_provider("text/plain", provider);
    } else {
      // This form declares a length one byte over the cap. It must fail with the same error as the
      // chunked form, which says 32 MiB.
      response.set_content_provider(max_http_body_bytes + 1, "text/plain",
                                    [provider](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return provider(offset, sink);
                                    });
    }
  });
  HttpClient client = client_for({&server});
  for (const char* path : {"/chunked", "/declared"}) {
    auto answer = fetch(client, {.method = "GET", .url = server.url(path)});
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), fmt::format("The answer from {} is larger than 32 MiB.", server.url(path)));
  }
}

TEST(HttpClient, ABodyGoingToAFileEndsAtTheRequestsOwnCap) {
  RecordingServer server([](const httplib::Request&, httplib::Response& response) {
    const std::string piece(64 << 10, 'x');
    // Without end, as a broken or hostile server may send.
    response.set_chunked_content_provider(
        "application/octet-stream",
        [piece](std::size_t, httplib::DataSink& sink) { return sink.write(piece.data(), piece.size()); });
  });
  HttpClient client = client_for({&server});
  const auto folder = std::filesystem::path(::testing::TempDir()) / "http-client-cap";
  std::filesystem::create_directories(folder);
  auto answer = fetch(client, {.method = "GET",
                               .url = server.url("/endless"),
                               .body_file = folder / "package",
                               .max_body_bytes = std::size_t{1} << 20});
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), fmt::format("The answer from {} is larger than 1 MiB.", server.url("/endless")));
  // The partly written file must not grow past the cap.
  EXPECT_LE(std::filesystem::file_size(folder / "package"), std::size_t{1} << 20);
  std::filesystem::remove_all(folder);
}

TEST(HttpClient, AnAnswerDrippedSlowerThanItsDeadlineIsCutOff) {
  std::promise<void> finished;
  auto done = finished.get_future().share();
  // A byte every tenth of a second: never slow enough to count as stalled.
  RecordingServer server([done](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [done](std::size_t, httplib::DataSink& sink) {
      // Each call waits up to 100 ms, so about ten bytes a second go out until the test sets
      // finished.
      if (done.wait_for(100ms) == std::future_status::ready) return false;
      return sink.write("x", 1);
    });
  });
  HttpClient client = client_for({&server});
  const auto started = std::chrono::steady_clock::now();
  // The 2-second deadline covers the whole answer, so the steady trickle is cut off even though
  // bytes keep arriving.
  auto answer = fetch(client, {.method = "GET", .url = server.url("/drip"), .deadline = 2s});
  const auto took = std::chrono::steady_clock::now() - started;
  // Releases the provider so the server's thread can end.
  finished.set_value();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            fmt::format("The answer from {} did not arrive within 2 seconds.", server.url("/drip")));
  // The cut must come near the deadline, well before fetch's own 20-second limit.
  EXPECT_LT(took, 10s);
}

TEST(HttpClient, ATransferThatGetsNoAnswerNamesTheAddress) {
  std::string url;
  {
    RecordingServer gone;
    url = gone.url("/x");
  }
  // The server is gone, so its port is closed. Dropping "/x" from the URL leaves its origin, so
  // the request passes the scope check and fails only at connecting.
  HttpClient client(HttpScope(std::vector<HttpScopeEntry>{{.origin = url.substr(0, url.size() - 2)}}));
  auto answer = fetch(client, {.method = "GET", .url = url});
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("The request to " + url + " failed: ")) << answer.error();
}

TEST(HttpClient, SlowTransfersDoNotHoldUpOthers) {
  std::promise<void> release;
  auto released = release.get_future().share();
  RecordingServer server([released](const httplib::Request& request, httplib::Response& response) {
    // /slow holds its server thread until released, for up to 10 seconds.
    if (request.path == "/slow") released.wait_for(10s);
    response.set_content(request.path, "text/plain");
  });
  HttpClient client = client_for({&server});
  auto slow = std::make_shared<std::promise<Result<HttpResponse>>>();
  client.fetch({.method = "GET", .url = server.url("/slow")},
               [slow](Result<HttpResponse> r) { slow->set_value(std::move(r)); });
  // /quick is answered while /slow is still open, showing transfers run side by side.
  auto quick = fetch(client, {.method = "GET", .url = server.url("/quick")});
  ASSERT_TRUE(quick) << quick.error();
  EXPECT_EQ(quick->body, "/quick");
  release.set_value();
  // Waits for the slow transfer now that the server has been released.
  auto slow_answer = slow->get_future().get();
  ASSERT_TRUE(slow_answer) << slow_answer.error();
  EXPECT_EQ(slow_answer->body, "/slow");
}

}  // namespace
}  // namespace korvash::framework
