/*
 * Dispatches the page's "framework:" calls by exact name through a fixed table. A row carries
 * either an immediate answer, whose value answer_framework_call sends through the reply, or a
 * later answer. A later answer takes the reply handle itself and sends when it is ready. The small
 * calls (OS type, version, log writing and HTTP fetch forwarding) are defined here; the rest come
 * from the desktop, window, lifecycle, secret and updater headers.
 */
#include "framework/framework_calls.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <optional>

#include "framework/desktop/folder_picker.hpp"
#include "framework/desktop/secret_store.hpp"
#include "framework/desktop/shell_open.hpp"
#include "framework/http/http_fetch_call.hpp"
#include "framework/lifecycle/relaunch.hpp"
#include "framework/updater/updater_calls.hpp"
#include "framework/window/window_calls.hpp"

namespace korvash::framework {
namespace {

// Only marks a command as the framework's; whether the name exists is decided later against the
// table.
constexpr std::string_view prefix = "framework:";

// Always "Linux", whatever the arguments.
ReplyValue os_type(const FrameworkCallContext&, const nlohmann::json&) {
  return "Linux";
}

ReplyValue app_version(const FrameworkCallContext& context, const nlohmann::json&) {
  return context.config.version;
}

// Maps the page's level name to spdlog's level with an exact, case-sensitive match. "warn" gives
// spdlog::level::warn and "error" gives err, while "Error", an unknown word or a non-string gives
// nullopt.
std::optional<spdlog::level::level_enum> log_level(const nlohmann::json& name) {
  constexpr std::array<std::pair<std::string_view, spdlog::level::level_enum>, 5> levels{{
      {"error", spdlog::level::err},
      {"warn", spdlog::level::warn},
      {"info", spdlog::level::info},
      {"debug", spdlog::level::debug},
      {"trace", spdlog::level::trace},
  }};
  if (!name.is_string()) return std::nullopt;
  auto found =
      std::ranges::find(levels, name.get_ref<const std::string&>(), &decltype(levels)::value_type::first);
  if (found == levels.end()) return std::nullopt;
  return found->second;
}

// The page's own records, in the same log as the program's.
ReplyValue log_write(const FrameworkCallContext&, const nlohmann::json& args) {
  // A missing "level" key becomes a null JSON value, which log_level rejects just like a wrong
  // name.
  auto level = log_level(args.value("level", nlohmann::json()));
  if (!level) return rejection("The log level must be one of error, warn, info, debug and trace.");
  auto message = args.find("message");
  if (message == args.end() || !message->is_string()) return rejection("The log message must be text.");
  // The "[page]" tag tells the page's records apart from the program's own in the shared log.
  spdlog::log(*level, "[page] {}", message->get_ref<const std::string&>());
  return nullptr;
}

// Answers later: fetch_for_page takes the reply and sends it when the transfer ends, which may be
// on another thread.
void http_fetch(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply) {
  fetch_for_page(context.http, args, std::move(reply));
}

// One row of the table: a call answered at once, or one that answers later through its reply.
struct FrameworkCall {
  using Answer = ReplyValue (*)(const FrameworkCallContext&, const nlohmann::json&);
  using LaterAnswer = void (*)(const FrameworkCallContext&, const nlohmann::json&, ReplyHandle);

  // Each constructor sets exactly one of the two pointers, so answer_framework_call can choose the
  // kind of answer by testing later_answer.
  constexpr FrameworkCall(std::string_view call, Answer at_once) : name(call), answer(at_once) {}
  constexpr FrameworkCall(std::string_view call, LaterAnswer later) : name(call), later_answer(later) {}

  std::string_view name;
  Answer answer = nullptr;
  LaterAnswer later_answer = nullptr;
};

// Searched linearly by exact name. A name not listed is rejected with "command ... not found", and
// of two rows with the same name only the first would be reached.
constexpr std::array framework_calls{
    FrameworkCall{"framework:window|minimize", &window_minimize},
    FrameworkCall{"framework:window|hide", &window_hide},
    FrameworkCall{"framework:window|close", &window_close},
    FrameworkCall{"framework:window|start_dragging", &window_start_dragging},
    FrameworkCall{"framework:window|maximize", &window_maximize},
    FrameworkCall{"framework:window|unmaximize", &window_unmaximize},
    FrameworkCall{"framework:window|is_maximized", &window_is_maximized},
    FrameworkCall{"framework:window|is_visible", &window_is_visible},
    FrameworkCall{"framework:shell|open", &shell_open},
    FrameworkCall{"framework:dialog|pick_folder", &dialog_pick_folder},
    FrameworkCall{"framework:os|type", &os_type},
    FrameworkCall{"framework:app|version", &app_version},
    FrameworkCall{"framework:app|relaunch", &app_relaunch},
    FrameworkCall{"framework:secrets|get", &secrets_get},
    FrameworkCall{"framework:secrets|set", &secrets_set},
    FrameworkCall{"framework:secrets|delete", &secrets_delete},
    FrameworkCall{"framework:log|write", &log_write},
    FrameworkCall{"framework:http|fetch", &http_fetch},
    FrameworkCall{"framework:updater|check", &updater_check},
    FrameworkCall{"framework:updater|install", &updater_install},
};

}  // namespace

bool is_framework_call(std::string_view command) {
  return command.starts_with(prefix);
}

void answer_framework_call(const FrameworkCallContext& context, std::string_view command,
                           const nlohmann::json& args, ReplyHandle reply) {
  auto found = std::ranges::find(framework_calls, command, &FrameworkCall::name);
  if (found == framework_calls.end())
    return reply.send(rejection(fmt::format("command {} not found", command)));
  // A later answer takes ownership of the reply, so nothing is sent here; otherwise the immediate
  // value or rejection is sent at once.
  if (found->later_answer != nullptr) return found->later_answer(context, args, std::move(reply));
  reply.send(found->answer(context, args));
}

}  // namespace korvash::framework
