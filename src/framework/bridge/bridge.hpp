#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/bridge/bridge_codec.hpp"
#include "framework/bridge/event_batch.hpp"
#include "framework/bridge/invocation.hpp"
#include "framework/bridge/main_thread.hpp"

namespace korvash::framework {

// The message bridge of one web view: takes the page's calls, sends each reply back exactly once on the
// user-interface thread, and delivers events. Only the top frame of a page of the program's own scheme
// is served: its script carries a token made for this run, which no other frame can read.
class Bridge {
 public:
  // Receives every decoded call with the handle that answers it, on the user-interface thread.
  using Router = std::function<void(BridgeMessage, ReplyHandle)>;

  // Installs the page script, with `settings` for the page, and the message channel in `content`, which
  // the web view is then made with.
  Bridge(WebKitUserContentManager* content, std::shared_ptr<MainThread> main_thread, Router router,
         const nlohmann::json& settings);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge();

  void attach(WebKitWebView* view);
  // Runs an event's dispatch script in the page, if it is one of ours. Events are handed over in
  // batches, at most one a frame, and while only progress waits at most ten a second, so a flood of
  // progress costs the page one script a tenth of a second; a reply waits for the events sent before it.
  void deliver_event(PageEvent event);

 private:
  class PendingReply;

  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  void receive(JSCValue* message, WebKitScriptMessageReply* reply);
  void complete(std::uint64_t id, const std::string& reply_text);
  static gboolean on_flush_due(gpointer self);
  void flush_events();
  bool page_is_ours() const;
  // The call's text when `message` is one of the page script's own, else nothing.
  std::optional<std::string> own_message(JSCValue* message) const;

  WebKitUserContentManager* content_;
  std::shared_ptr<MainThread> main_thread_;
  Router router_;
  std::string token_;
  WebKitWebView* view_ = nullptr;
  gulong message_handler_ = 0;
  gulong load_handler_ = 0;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::unique_ptr<PendingReply>> pending_;
  EventBatch waiting_events_;
  guint flush_source_ = 0;
  gint64 last_flush_us_ = 0;
  gint64 flush_due_us_ = 0;
};

}  // namespace korvash::framework
