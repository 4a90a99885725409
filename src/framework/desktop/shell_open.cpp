/*
 * Opens web, mail and telephone addresses from the page with the desktop's default handler.
 * check_external_address applies three tests in turn: a PCRE2 pattern on the start, a scan for
 * blank and control bytes, and a GLib URI parse whose scheme must be in the allowed list.
 * address_for_handler then trims a mailto query to the fields that only fill in the message.
 * open_external launches the address asynchronously, and a Launch record carries the completion to
 * on_launched. shell_open feeds the page's path argument into this chain.
 */
#include "framework/desktop/shell_open.hpp"

// Must come before pcre2.h, so the generic names resolve to the 8-bit code-unit functions.
#define PCRE2_CODE_UNIT_WIDTH 8

#include <fmt/format.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ranges>
#include <string>

#include "framework/framework_calls.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

// The addresses the page may open outside the launcher.
constexpr std::string_view address_pattern = R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";
constexpr std::array<std::string_view, 4> external_schemes{"https", "http", "mailto", "tel"};

struct PatternDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

bool matches_address_pattern(std::string_view address) {
  // Compiled once, on first use. A failed compile leaves the pattern null, and every address is
  // then refused. JIT compilation only speeds matching.
  static const std::unique_ptr<pcre2_code, PatternDeleter> pattern = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(address_pattern.data()),
                                     address_pattern.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    if (code != nullptr) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return std::unique_ptr<pcre2_code, PatternDeleter>(code);
  }();
  if (!pattern) return false;
  // Each call gets its own match data; only the compiled pattern is shared.
  const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
      pcre2_match_data_create_from_pattern(pattern.get(), nullptr));
  // Text that is not valid UTF-8 fails the match with an error, so it is refused too.
  return data && pcre2_match(pattern.get(), reinterpret_cast<PCRE2_SPTR>(address.data()), address.size(), 0,
                             0, data.get(), nullptr) >= 0;
}

// A URL never holds blanks or control bytes; the pattern alone lets them through after its start.
bool has_blank_or_control(std::string_view address) {
  return std::ranges::any_of(address, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

bool parses_with_external_scheme(std::string_view address) {
  const std::string text(address);
  // The parse error is not kept; any failure to parse refuses the address.
  GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) return false;
  const bool allowed = std::ranges::find(external_schemes, std::string_view(g_uri_get_scheme(parsed))) !=
                       external_schemes.end();
  g_uri_unref(parsed);
  return allowed;
}

// The fields of a mail address's query that only fill in the message.
constexpr std::array<std::string_view, 4> message_fields{"subject", "body", "cc", "bcc"};

bool is_message_field(std::string_view field) {
  // The name is the text before '=', or all of it when there is none, compared case-blind, so
  // "Subject=Hi" and "cc" both count.
  const std::string name(field.substr(0, field.find('=')));
  platform::GCharPtr lower(g_ascii_strdown(name.c_str(), static_cast<gssize>(name.size())));
  return std::ranges::find(message_fields, std::string_view(lower.get())) != message_fields.end();
}

struct Launch {
  std::string address;
  std::move_only_function<void(Result<>)> done;
};

// Reclaims the Launch handed over by open_external, so it is freed on every path.
void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(data));
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    launch->done({});
    return;
  }
  // The message is formatted before the error is freed.
  launch->done(fail(fmt::format("Cannot open {}: {}", launch->address, error->message)));
  g_error_free(error);
}

}  // namespace

Result<> check_external_address(std::string_view address) {
  // The checks run in order and stop at the first refusal.
  if (matches_address_pattern(address) && !has_blank_or_control(address) &&
      parses_with_external_scheme(address))
    return {};
  return fail(fmt::format("The launcher opens only web, mail and telephone addresses, not {}.", address));
}

std::string address_for_handler(std::string_view address) {
  const auto query = address.find('?');
  // Other schemes, and a mailto with no query, go through unchanged.
  if (!address.starts_with("mailto:") || query == std::string_view::npos) return std::string(address);
  std::string kept(address.substr(0, query));
  char separator = '?';
  for (const auto field : std::views::split(address.substr(query + 1), '&')) {
    const std::string_view text(field.begin(), field.end());
    if (!is_message_field(text)) continue;
    kept += separator;
    kept += text;
    separator = '&';
  }
  return kept;
}

void open_external(std::string_view address, std::move_only_function<void(Result<>)> done) {
  if (auto checked = check_external_address(address); !checked) {
    // The refusal is handed on as the result, and nothing is launched.
    done(checked);
    return;
  }
  auto* launch = new Launch{.address = address_for_handler(address), .done = std::move(done)};
  // The desktop's default handler for the scheme (or its portal, inside a sandbox) starts without a
  // shell and without holding up the page.
  GdkDisplay* display = gdk_display_get_default();
  // Without a default display, the launch gets no context.
  platform::GObjectPtr<GdkAppLaunchContext> context(
      display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr);
  g_app_info_launch_default_for_uri_async(launch->address.c_str(), G_APP_LAUNCH_CONTEXT(context.get()),
                                          nullptr, &on_launched, launch);
}

void shell_open(const FrameworkCallContext&, const nlohmann::json& args, ReplyHandle reply) {
  auto path = args.find("path");
  if (path == args.end() || !path->is_string()) {
    reply.send(rejection("The address to open must be text."));
    return;
  }
  // The lambda owns the reply and completes the page's call when the launch ends or is refused.
  open_external(path->get_ref<const std::string&>(), [reply = std::move(reply)](Result<> opened) mutable {
    reply.send(to_reply(std::move(opened)));
  });
}

}  // namespace korvash::framework
