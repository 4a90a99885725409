#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

struct FrameworkCallContext;

// Whether the page may hand `address` to the desktop: it must match the pattern of web, mail and
// telephone addresses, then parse as a URL of one of those schemes without blanks or control bytes.
// A refusal names the address.
Result<> check_external_address(std::string_view address);

// `address` as the desktop's handler gets it: a mail address keeps of its query only the fields that
// fill in a message (subject, body, cc, bcc), so that no link can have the mail program attach a file;
// any other address is unchanged.
std::string address_for_handler(std::string_view address);

// Checks `address` and hands it to the desktop's handler for its scheme, never through a shell.
// `done` hears on the user-interface thread, which must be the caller's, whether the handler started.
void open_external(std::string_view address, std::move_only_function<void(Result<>)> done);

// framework:shell|open { path }
void shell_open(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
