#include "framework/http/http_fetch_call.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_http_server.hpp"
#include "support/reply_capture.hpp"

namespace korvash::framework {
namespace {

using nlohmann::json;
using testing::RecordingServer;
using testing::ReplyCapture;

class HttpFetchCall : public ::testing::Test {
 protected:
  ReplyValue call(const json& args) {
    ReplyCapture capture;
    fetch_for_page(client_, args, capture.handle());
    auto reply = capture.wait();
    return reply ? *reply : std::unexpected(json("no reply"));
  }

  RecordingServer server_{[](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/latin1") return response.set_content("caf\xe9", "text/plain; charset=ISO-8859-1");
    if (request.path == "/picture.png")
      return response.set_content(std::string("\x89PNG\0\xff", 6), "image/png");
    response.set_header("X-Many", "a");
    response.set_header("X-Many", "b");
    response.set_header("X-Latin", "\xe9t\xe9");
    response.set_content("caf\xc3\xa9 " + request.body, "application/json");
  }};
  HttpClient client_{HttpScope(std::vector<HttpScopeEntry>{{.origin = server_.origin()}})};
};

TEST_F(HttpFetchCall, AnswersWithStatusLowerCaseHeadersAndTheBodyAsText) {
  auto reply = call({{"method", "POST"},
                     {"url", server_.url("/api")},
                     {"headers", {{"Content-Type", "application/json"}}},
                     {"body", "{}"},
                     {"responseType", "text"}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ((*reply)["status"], 200);
  EXPECT_EQ((*reply)["body"], "café {}");
  EXPECT_EQ((*reply)["headers"]["content-type"], "application/json");
  EXPECT_EQ((*reply)["headers"]["x-many"], "a, b");
  EXPECT_EQ((*reply)["headers"]["x-latin"], "été") << "header bytes read as Latin-1, as browsers do";
  EXPECT_FALSE((*reply)["headers"].contains("X-Many"));
}

TEST_F(HttpFetchCall, DecodesTextByTheDeclaredCharsetAndGivesBytesAsBase64) {
  auto text = call({{"method", "GET"}, {"url", server_.url("/latin1")}, {"responseType", "text"}});
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ((*text)["body"], "café");
  auto bytes = call({{"method", "GET"}, {"url", server_.url("/picture.png")}, {"responseType", "bytes"}});
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ((*bytes)["body"], "iVBORwD/");
  EXPECT_EQ((*bytes)["headers"]["content-type"], "image/png");
}

TEST_F(HttpFetchCall, RejectsArgumentsItCannotSend) {
  const json good = {{"method", "GET"}, {"url", server_.url("/x")}, {"responseType", "text"}};
  struct Case {
    const char* key;
    json value;
    const char* rejection;
  };
  const Case cases[] = {
      {"method", nullptr, "The method must be GET or POST."},
      {"method", "PUT", "The method must be GET or POST."},
      {"url", 5, "The address must be text."},
      {"headers", {{"X-A", 1}}, "The headers must be an object of texts."},
      {"headers", json::array({"X-A"}), "The headers must be an object of texts."},
      {"body", json::object(), "The body must be text."},
      {"responseType", "blob", "The response type must be text or bytes."},
      {"responseType", nullptr, "The response type must be text or bytes."},
  };
  for (const auto& [key, value, rejection] : cases) {
    json args = good;
    args[key] = value;
    EXPECT_EQ(call(args), ReplyValue(std::unexpected(json(rejection)))) << key << " = " << value;
  }
  EXPECT_TRUE(server_.seen().empty());
  auto refused = call({{"method", "GET"}, {"url", "https://evil.example/"}, {"responseType", "text"}});
  EXPECT_EQ(refused,
            ReplyValue(std::unexpected(json("The address https://evil.example/ is refused: its host "
                                            "evil.example is not one of the servers the page may reach."))));
}

}  // namespace
}  // namespace korvash::framework
