/*
 * Checks the bridge codec in three parts: decoding a page message into a command name and an
 * argument object, encoding a reply as an "ok" or "err" object, and building the script that
 * dispatches an event to the page. Decoding returns an expected-like value whose error is a
 * user-facing sentence. Decoding only checks shape, so an empty command name still decodes.
 */
#include "framework/bridge/bridge_codec.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvash::framework {
namespace {

using nlohmann::json;

TEST(BridgeCodec, DecodesTheCommandAndItsArguments) {
  auto message = decode_bridge_message(R"({"command":"launch","args":{"profile":"beta","n":[1,2]}})");
  ASSERT_TRUE(message) << message.error();
  EXPECT_EQ(message->command, "launch");
  EXPECT_EQ(message->args, json({{"profile", "beta"}, {"n", {1, 2}}}));
}

TEST(BridgeCodec, AnEmptyNameIsPassedOnForTheDispatcherToRefuse) {
  auto message = decode_bridge_message(R"({"command":""})");
  ASSERT_TRUE(message) << message.error();
  EXPECT_EQ(message->command, "");
}

TEST(BridgeCodec, MissingOrNullArgumentsAreAnEmptyObject) {
  // An absent "args" and an explicit null both become {}, so a handler reads both forms the same
  // way.
  for (const char* text : {R"({"command":"init"})", R"({"command":"init","args":null})"}) {
    auto message = decode_bridge_message(text);
    ASSERT_TRUE(message) << text;
    EXPECT_EQ(message->args, json::object()) << text;
  }
}

TEST(BridgeCodec, RefusesMessagesThatNameNoCommandOrCarryOddArguments) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The first three texts are empty, cut off and an array, yet share one error. A non-string
  // command counts as naming no command, and only an object is accepted as arguments.
  const Case cases[] = {
      {"", "The message to the launcher is not a JSON object."},
      {"{\"command\":", "The message to the launcher is not a JSON object."},
      {R"(["init"])", "The message to the launcher is not a JSON object."},
      {R"({"args":{}})", "The message to the launcher names no command."},
      {R"({"command":7})", "The message to the launcher names no command."},
      {R"({"command":"init","args":[1]})", "The arguments of init are not a JSON object."},
      {R"({"command":"init","args":"x"})", "The arguments of init are not a JSON object."},
  };
  for (const auto& [text, error] : cases) {
    auto message = decode_bridge_message(text);
    ASSERT_FALSE(message) << text;
    EXPECT_EQ(message.error(), error) << text;
  }
}

TEST(BridgeCodec, RepliesCarryTheValueOrTheRejectionUnchanged) {
  EXPECT_EQ(encode_reply(json(nullptr)), R"({"ok":null})");
  // Members come out sorted by name ("a" before "b") because plain json keeps object keys ordered.
  // A rejection value passes through as a string or an object alike.
  EXPECT_EQ(encode_reply(json({{"b", 1}, {"a", "x"}})), R"({"ok":{"a":"x","b":1}})");
  EXPECT_EQ(encode_reply(std::unexpected(json("CANCELLED"))), R"({"err":"CANCELLED"})");
  EXPECT_EQ(encode_reply(std::unexpected(json({{"code", 5}}))), R"({"err":{"code":5}})");
}

TEST(BridgeCodec, InvalidUtf8IsReplacedInsteadOfThrowing) {
  const std::string broken = "caf\xC3";  // a lead byte without its continuation
  // Both encode_reply and json_text swap the broken bytes for the sequence shown instead of
  // throwing, so text is still produced.
  EXPECT_EQ(encode_reply(json(broken)), "{\"ok\":\"caf\xEF\xBF\xBD\"}");
  EXPECT_EQ(json_text(json::array({std::string("\xFF")})), "[\"\xEF\xBF\xBD\"]");
}

TEST(BridgeCodec, EventScriptsHandThePageItsNameAndParsedPayload) {
  // The payload is JSON-encoded a second time into a string literal for JSON.parse in the page.
  // The leading window.__KORVASH__ test makes the script do nothing when no bridge is installed.
  EXPECT_EQ(event_dispatch_script("tray-play", json("beta")),
            R"(window.__KORVASH__ && window.__KORVASH__.__dispatch("tray-play", JSON.parse("\"beta\""));)");
}

// The page receives a payload's members in the order the core wrote them, not sorted by name.
TEST(BridgeCodec, EventPayloadsKeepTheirFieldOrder) {
  // ordered_json keeps insertion order, unlike the plain json of the test above, which sorts its
  // keys.
  const nlohmann::ordered_json payload = {{"state", "downloading"}, {"total", 2}, {"current", 1}};
  EXPECT_EQ(event_dispatch_script("progress_info", payload),
            R"(window.__KORVASH__ && window.__KORVASH__.__dispatch("progress_info", )"
            R"(JSON.parse("{\"state\":\"downloading\",\"total\":2,\"current\":1}"));)");
}

}  // namespace
}  // namespace korvash::framework
