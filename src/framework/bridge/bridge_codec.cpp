#include "framework/bridge/bridge_codec.hpp"

#include <fmt/format.h>

namespace korvash::framework {
namespace {

template <class Json>
std::string dump_replacing_invalid_utf8(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Result<BridgeMessage> decode_bridge_message(std::string_view text) {
  auto message = nlohmann::json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object())
    return fail("The message to the launcher is not a JSON object.");
  auto command = message.find("command");
  // An empty name is a name all the same: it matches no command and is refused as such.
  if (command == message.end() || !command->is_string())
    return fail("The message to the launcher names no command.");
  BridgeMessage decoded{.command = command->get<std::string>(), .args = nlohmann::json::object()};
  if (auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object())
      return fail(fmt::format("The arguments of {} are not a JSON object.", decoded.command));
    decoded.args = std::move(*args);
  }
  return decoded;
}

std::string encode_reply(const ReplyValue& reply) {
  return json_text(reply ? nlohmann::json{{"ok", *reply}} : nlohmann::json{{"err", reply.error()}});
}

std::string event_dispatch_script(std::string_view event, const nlohmann::ordered_json& payload) {
  // The payload is parsed by the page rather than written as a script literal, where a key
  // "__proto__" would set the object's prototype instead of becoming a key.
  return fmt::format("window.__KORVASH__ && window.__KORVASH__.__dispatch({}, JSON.parse({}));",
                     json_text(event), json_text(dump_replacing_invalid_utf8(payload)));
}

std::string json_text(const nlohmann::json& value) {
  return dump_replacing_invalid_utf8(value);
}

}  // namespace korvash::framework
