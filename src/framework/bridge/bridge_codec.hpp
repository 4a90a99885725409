#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

// The texts that cross the bridge between the page and the program. The page posts
// {"command": name, "args": object}; each reply goes back as {"ok": value} or {"err": value}, so a
// rejection keeps its JSON value as it is; an event is delivered by a script that calls the page's
// dispatcher with the event's name and payload.

struct BridgeMessage {
  std::string command;
  nlohmann::json args;  // an object; empty when the page sent none
};

Result<BridgeMessage> decode_bridge_message(std::string_view text);

std::string encode_reply(const ReplyValue& reply);

std::string event_dispatch_script(std::string_view event, const nlohmann::ordered_json& payload);

// JSON text that never throws: invalid UTF-8 in a string is replaced, not refused.
std::string json_text(const nlohmann::json& value);

}  // namespace korvash::framework
