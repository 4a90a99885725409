#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/result.hpp"
#include "framework/app_config.hpp"
#include "framework/bridge/invocation.hpp"
#include "framework/desktop/secret_store.hpp"
#include "framework/http/http_client.hpp"
#include "framework/lifecycle/relaunch.hpp"
#include "framework/updater/updater.hpp"

namespace korvash::framework {

// The framework's own calls of the page, named "framework:<area>|<call>" and answered here, never by
// the program's command handler.
bool is_framework_call(std::string_view command);

struct FrameworkCallContext {
  GtkWindow* window;  // the calling page's window; null once it is gone
  const AppConfig& config;
  HttpClient& http;
  SecretStore& secrets;
  Updater& updater;
  // Ends the application; once it has let go of the single-instance guard, `start` runs the program
  // again.
  std::function<void(ProgramStart start)> relaunch;
};

// Answers through `reply`, at once or, for a call that waits (a transfer or the secret store), later;
// a transfer answers from another thread.
void answer_framework_call(const FrameworkCallContext& context, std::string_view command,
                           const nlohmann::json& args, ReplyHandle reply);

// A rejection of the page's call, its text for the player or the developer.
inline std::unexpected<nlohmann::json> rejection(std::string text) {
  return std::unexpected(nlohmann::json(std::move(text)));
}

// The page's reply for a result: its value (null for none), or its text as the rejection.
template <class T>
ReplyValue to_reply(Result<T> result) {
  if (!result) return rejection(std::move(result.error()));
  if constexpr (std::is_void_v<T>) {
    return nullptr;
  } else {
    return nlohmann::json(std::move(*result));
  }
}

inline ReplyValue to_reply(Result<std::optional<std::string>> result) {
  if (!result) return rejection(std::move(result.error()));
  return *result ? nlohmann::json(std::move(**result)) : nlohmann::json();
}

}  // namespace korvash::framework
