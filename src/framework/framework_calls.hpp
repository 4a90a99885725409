#pragma once

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "framework/app_config.hpp"
#include "framework/invocation.hpp"

namespace korvash::framework {

// The framework's own calls of the page, named "framework:<area>|<call>" and answered here, never by
// the program's command handler.
bool is_framework_call(std::string_view command);

struct FrameworkCallContext {
  GtkWindow* window;  // the calling page's window; null once it is gone
  const AppConfig& config;
};

// Answers the call on the user-interface thread, at once or later through `reply`.
void answer_framework_call(const FrameworkCallContext& context, std::string_view command,
                           const nlohmann::json& args, ReplyHandle reply);

// A rejection of the page's call, its text for the player or the developer.
inline std::unexpected<nlohmann::json> rejection(std::string text) {
  return std::unexpected(nlohmann::json(std::move(text)));
}

}  // namespace korvash::framework
