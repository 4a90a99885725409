/*
 * Exercises the server's failure switches, which make matching paths give a set failure instead of
 * their real answer. Switches come from --fail options at start and from /_admin/failures while it
 * runs. On that endpoint a POST sets or clears one pattern, a GET lists the switches and a DELETE
 * clears them all. The test walks through status answers, HTML error pages, slow, replaced and
 * endless answers, and the inputs the admin endpoint refuses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "support/community_server_harness.hpp"

namespace korvash {
namespace {

using nlohmann::json;
using testing::CommunityServerTest;
using ::testing::StartsWith;

TEST_F(CommunityServerTest, FailureSwitchesFromTheCommandLineAndWhileItRuns) {
  Service service(data_, folder_.path(), {"--fail", "/api/news=500", "--fail", "/api/mods*=html"});
  // Gives -1 when a request got no answer at all, so a dropped connection never passes for a
  // status.
  const auto status_of = [&](const std::string& path) {
    const auto response = service.get(path);
    return response ? response->status : -1;
  };
  const auto news = service.get("/api/news");
  ASSERT_TRUE(news);
  EXPECT_EQ(news->status, 500);
  EXPECT_TRUE(json::parse(news->body).contains("message"));
  const auto mods = service.get("/api/mods/1");
  ASSERT_TRUE(mods);
  // The html answer is a 502 carrying a page, and the trailing * in /api/mods* lets the switch
  // cover /api/mods/1; unswitched paths such as stats still work.
  EXPECT_EQ(mods->status, 502);
  EXPECT_THAT(mods->body, StartsWith("<!DOCTYPE html>"));
  EXPECT_EQ(status_of("/api/stats/Veteran"), 200);

  const auto set = [&](const std::string& pattern, const std::string& answer) {
    return service.post("/_admin/failures", {{"pattern", pattern}, {"answer", answer}})->status;
  };
  // Setting a pattern again replaces its answer: /api/news goes from 500 to 401, and the list
  // below holds it only once.
  EXPECT_EQ(set("/api/news", "401"), 200);
  EXPECT_EQ(status_of("/api/news"), 401);
  EXPECT_EQ(set("/api/stats/*", "503"), 200);
  EXPECT_EQ(status_of("/api/stats/Veteran"), 503);
  // off removes the switch entirely, which is why no stats pattern appears in the list below.
  EXPECT_EQ(set("/api/stats/*", "off"), 200);
  EXPECT_EQ(status_of("/api/stats/Veteran"), 200);
  EXPECT_EQ(
      service.get_json("/_admin/failures"),
      json::parse(R"([{"pattern":"/api/mods*","answer":"html"},{"pattern":"/api/news","answer":"401"}])"));
  // A switched endpoint does not run: no session is opened.
  EXPECT_EQ(set("/api/authentication/login", "500"), 200);
  EXPECT_EQ(
      service.post("/api/authentication/login", {{"email", "veteran@example.test"}, {"password", password}})
          ->status,
      500);

  // A slow answer is the real one, trickling in.
  EXPECT_EQ(set("/api/news", "slow:1"), 200);
  std::string body;
  int pieces = 0;
  // The receiver sees the body piece by piece. More than one piece shows it arrived in parts, and
  // the joined pieces still parse to the full list of two news items.
  const auto slow = service.client().Get("/api/news", [&](const char* data, std::size_t length) {
    body.append(data, length);
    ++pieces;
    return true;
  });
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->status, 200);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(json::parse(body).at("items").size(), 2u);

  // A reply of the switch stands in for the record, with any text in it, an "=" included.
  EXPECT_EQ(set("/api/news", R"(reply:{"items":"a=b"})"), 200);
  const auto replaced = service.get("/api/news");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->status, 200);
  EXPECT_EQ(json::parse(replaced->body), json::parse(R"({"items":"a=b"})"));
  EXPECT_EQ(service.get_json("/_admin/failures").back(),
            json::parse(R"({"pattern":"/api/news","answer":"reply:{\"items\":\"a=b\"}"})"));
  // A reply whose text does not parse as JSON is refused with 400.
  EXPECT_EQ(set("/api/news", "reply:{items"), 400);

  // An endless answer states no length and goes on past any size a client reads, until it lets go;
  // the service answers the next request as usual.
  EXPECT_EQ(set("/api/news", "endless"), 200);
  // 64 << 20 is 64 MiB, 67108864 bytes. The receiver returns false once that much has arrived,
  // which makes httplib abort the transfer instead of reading forever.
  constexpr std::size_t enough = 64 << 20;
  int endless_status = 0;
  bool length_stated = true;
  std::size_t received = 0;
  bool zeros = true;
  service.client().Get(
      "/api/news",
      [&](const httplib::Response& response) {
        endless_status = response.status;
        length_stated = response.has_header("Content-Length");
        return true;
      },
      [&](const char* data, std::size_t length) {
        // Every byte seen so far must be zero; once one is not, zeros stays false for the rest of
        // the stream.
        zeros = zeros && std::all_of(data, data + length, [](char byte) { return byte == '\0'; });
        received += length;
        return received < enough;
      });
  EXPECT_EQ(endless_status, 200);
  EXPECT_FALSE(length_stated);
  EXPECT_GE(received, enough);
  EXPECT_TRUE(zeros);
  EXPECT_EQ(service.get_json("/_admin/failures").back(),
            json::parse(R"({"pattern":"/api/news","answer":"endless"})"));
  EXPECT_EQ(set("/api/news", "off"), 200);
  EXPECT_EQ(status_of("/api/news"), 200);

  // Refused are an answer that is neither a known word nor a failure status, a pattern without its
  // leading slash, and a body sent as text/plain; the last gets 415 rather than 400.
  EXPECT_EQ(set("/api/news", "418x"), 400);
  EXPECT_EQ(set("api/news", "500"), 400);
  EXPECT_EQ(
      service.client().Post("/_admin/failures", R"({"pattern":"/x","answer":"500"})", "text/plain")->status,
      415);
  // DELETE clears every switch, including the two given on the command line.
  EXPECT_EQ(service.client().Delete("/_admin/failures")->status, 200);
  EXPECT_EQ(status_of("/api/news"), 200);
  EXPECT_EQ(status_of("/api/mods/1"), 200);
}

}  // namespace
}  // namespace korvash
