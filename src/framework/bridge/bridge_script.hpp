#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace korvash::framework {

// The name under which the page posts to the program: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view bridge_channel = "korvash";

// The script run at the start of the top frame of every page of the program's scheme. It defines
// window.__KORVASH__: invoke(command, args) returns a Promise of the reply's value that rejects with the
// rejection's value; listen(event, handler) returns a Promise of a function that ends the listening;
// handlers get the event's payload; settings is `settings` (an object), frozen.
// Every message it posts is { token, message }: the program answers only messages that carry `token`,
// which only this script knows, so a frame inside the page, which WebKit also hands the channel, is not
// answered. The script keeps its own references to what it uses, so a later script of the page that
// replaces JSON.stringify or the channel's postMessage never sees the token.
std::string bridge_script(const nlohmann::json& settings, std::string_view token);

}  // namespace korvash::framework
