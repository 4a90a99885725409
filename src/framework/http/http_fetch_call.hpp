#pragma once

#include <nlohmann/json.hpp>

#include "framework/bridge/invocation.hpp"
#include "framework/http/http_client.hpp"

namespace korvash::framework {

// The page's framework:http|fetch call: { method: "GET" or "POST", url, headers?: {name: value},
// body?: text, responseType: "text" or "bytes" }, answered with { status, headers: {lower-case name:
// value}, body }: the body as text decoded by the charset the answer declares (UTF-8 when it declares
// none), or as Base64 of its bytes. The reply is sent from the client's thread.
void fetch_for_page(HttpClient& client, const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
