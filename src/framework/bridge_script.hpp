#pragma once

#include <string>
#include <string_view>

namespace korvash::framework {

// The name under which the page posts to the program: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view bridge_channel = "korvash";

// The script run at the start of every page of the program's scheme. It defines window.__KORVASH__:
// invoke(command, args) returns a Promise of the reply's value that rejects with the rejection's value;
// listen(event, handler) returns a Promise of a function that ends the listening; handlers get the
// event's payload.
std::string bridge_script();

}  // namespace korvash::framework
