#include "framework/bridge/bridge.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "framework/bridge/bridge_script.hpp"
#include "framework/scheme/app_scheme.hpp"
#include "platform/linux/glib_ptr.hpp"
#include "platform/random_token.hpp"

namespace korvash::framework {
namespace {

// One frame of the display: the page cannot show events any faster.
constexpr gint64 frame_interval_us = 16'000;
// Progress alone waits longer. Each batch the page takes costs its web process a script, a render and,
// drawing without a GPU, a repaint of the progress; ten steps a second read as smoothly as sixty, and a
// step's newest record says all the earlier ones said.
constexpr gint64 progress_interval_us = 100'000;

std::optional<std::string> string_property(JSCValue* object, const char* name) {
  platform::GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
  if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
  platform::GCharPtr text(jsc_value_to_string(value.get()));
  return std::string(text.get());
}

// A message's value, and the context behind it, belong to WebKit: it shares one context between messages
// and lets it go on a timer of its own. A pending reply keeps the context of its message, to make the
// reply's value in, but must never hold its last reference when it lets go: dropping that tears down
// the whole script VM at a moment WebKit does not expect, which ended the process. A context WebKit has
// let go of meanwhile is kept for the process's life instead; that happens only to replies that waited
// across WebKit's release, so few are ever kept. (A context of the bridge's own, made with
// jsc_context_new, ran the page's replies in a second VM of the user-interface thread and tripped an
// assertion of the script engine.)
void let_go_of(JSCContext* context) {
  if (G_OBJECT(context)->ref_count > 1) {
    g_object_unref(context);
    return;
  }
  static std::vector<JSCContext*> kept;
  kept.push_back(context);
}

}  // namespace

// A call of the page waiting for its reply. Kept past the signal's handler: the reply, by its own
// reference, until a value is returned through it (WebKit answers the page with an error when the last
// reference goes without a reply), and the message's context, let go of as above.
class Bridge::PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    let_go_of(context_);
  }

  void send(const std::string& text) {
    platform::GObjectPtr<JSCValue> value(jsc_value_new_string(context_, text.c_str()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

Bridge::Bridge(WebKitUserContentManager* content, std::shared_ptr<MainThread> main_thread, Router router,
               const nlohmann::json& settings)
    : content_(content),
      main_thread_(std::move(main_thread)),
      router_(std::move(router)),
      token_(platform::random_token()) {
  const std::string channel(bridge_channel);
  const std::string own_pages = fmt::format("{}://*/*", app_scheme);
  const char* allowed[] = {own_pages.c_str(), nullptr};
  const std::string script = bridge_script(settings, token_);
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
  webkit_user_content_manager_add_script(content_, user_script);
  webkit_user_script_unref(user_script);

  webkit_user_content_manager_register_script_message_handler_with_reply(content_, channel.c_str(), nullptr);
  const std::string signal = fmt::format("script-message-with-reply-received::{}", channel);
  message_handler_ = g_signal_connect(content_, signal.c_str(), G_CALLBACK(&Bridge::on_message), this);
}

Bridge::~Bridge() {
  if (flush_source_ != 0) g_source_remove(flush_source_);
  if (view_ != nullptr) {
    g_signal_handler_disconnect(view_, load_handler_);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  g_signal_handler_disconnect(content_, message_handler_);
  webkit_user_content_manager_unregister_script_message_handler(content_,
                                                                std::string(bridge_channel).c_str());
}

void Bridge::attach(WebKitWebView* view) {
  view_ = view;
  // The view may go first when the program quits; the pointer then turns null.
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  load_handler_ = g_signal_connect(view_, "load-changed", G_CALLBACK(&Bridge::on_load_changed), this);
}

void Bridge::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // The calls still waiting belong to the document that has just been replaced: their replies would
  // have no one to reach, so they are dropped, and the late answers find nothing to send.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<Bridge*>(self)->pending_.clear();
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self) {
  static_cast<Bridge*>(self)->receive(message, reply);
  return TRUE;
}

void Bridge::receive(JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_unique<PendingReply>(reply, jsc_value_get_context(message));
  auto refuse = [&](std::string why) {
    pending->send(encode_reply(std::unexpected(nlohmann::json(std::move(why)))));
  };
  const auto text = page_is_ours() ? own_message(message) : std::nullopt;
  if (!text) return refuse("Only the launcher's own pages may call it.");
  auto decoded = decode_bridge_message(*text);
  if (!decoded) return refuse(decoded.error());

  const auto id = next_id_++;
  pending_.emplace(id, std::move(pending));
  // The reply may come from any thread; it is encoded there and sent on this one. Jobs never outlive
  // the bridge: the application closes the main-thread queue before taking the bridge down.
  ReplyHandle handle([main_thread = main_thread_, this, id](ReplyValue value) {
    main_thread->post([this, id, text = encode_reply(value)] { complete(id, text); });
  });
  router_(std::move(*decoded), std::move(handle));
}

void Bridge::complete(std::uint64_t id, const std::string& reply_text) {
  auto found = pending_.find(id);
  if (found == pending_.end()) return;
  flush_events();
  found->second->send(reply_text);
  pending_.erase(found);
}

void Bridge::deliver_event(PageEvent event) {
  waiting_events_.add(std::move(event));
  // The events that the main thread hands over in one go leave in one batch, the next batch no earlier
  // than an interval after the last: a frame, or longer while only progress waits.
  const gint64 interval_us = waiting_events_.progress_only() ? progress_interval_us : frame_interval_us;
  const gint64 due_us = last_flush_us_ + interval_us;
  if (flush_source_ != 0) {
    if (due_us >= flush_due_us_) return;
    g_source_remove(std::exchange(flush_source_, 0));
  }
  flush_due_us_ = due_us;
  const gint64 wait_us = due_us - g_get_monotonic_time();
  const guint wait_ms = wait_us > 0 ? static_cast<guint>((wait_us + 999) / 1000) : 0;
  flush_source_ = g_timeout_add(wait_ms, &Bridge::on_flush_due, this);
}

gboolean Bridge::on_flush_due(gpointer self) {
  auto& bridge = *static_cast<Bridge*>(self);
  bridge.flush_source_ = 0;
  bridge.flush_events();
  return G_SOURCE_REMOVE;
}

void Bridge::flush_events() {
  if (flush_source_ != 0) g_source_remove(std::exchange(flush_source_, 0));
  if (waiting_events_.empty()) return;
  const std::string script = waiting_events_.take_script();
  last_flush_us_ = g_get_monotonic_time();
  if (!page_is_ours()) return;
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

std::optional<std::string> Bridge::own_message(JSCValue* message) const {
  if (!jsc_value_is_object(message)) return std::nullopt;
  if (string_property(message, "token") != token_) return std::nullopt;
  return string_property(message, "message");
}

bool Bridge::page_is_ours() const {
  return view_ != nullptr && is_app_uri(webkit_web_view_get_uri(view_));
}

}  // namespace korvash::framework
