#pragma once

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "framework/app_config.hpp"
#include "framework/http_client.hpp"
#include "framework/invocation.hpp"

namespace korvash::framework {

// The framework's own calls of the page, named "framework:<area>|<call>" and answered here, never by
// the program's command handler.
bool is_framework_call(std::string_view command);

struct FrameworkCallContext {
  GtkWindow* window;  // the calling page's window; null once it is gone
  const AppConfig& config;
  HttpClient& http;
};

// Answers through `reply`, at once or, for a call that waits (a transfer), later from another thread.
void answer_framework_call(const FrameworkCallContext& context, std::string_view command,
                           const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
