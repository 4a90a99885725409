#include "framework/lifecycle/startup_trace.hpp"

#include <glib.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <utility>

#include "framework/window/first_paint_probe.hpp"

namespace korvash::framework {
namespace {

double epoch_ms_now() {
  return static_cast<double>(g_get_real_time()) / 1000.0;
}

}  // namespace

bool startup_trace_requested() {
  const char* value = std::getenv("KORVASH_TRACE_STARTUP");
  return value != nullptr && *value != '\0';
}

void trace_first_paint(WebKitWebView* view) {
  report_first_contentful_paint(view, [](double epoch_ms) {
    spdlog::debug("Start-up trace: first contentful paint at {:.1f} ms since the epoch", epoch_ms);
  });
}

ReplyHandle traced_reply(std::string command, ReplyHandle reply, std::shared_ptr<MainThread> main_thread) {
  return ReplyHandle([command = std::move(command), reply = std::move(reply),
                      main_thread = std::move(main_thread)](ReplyValue value) mutable {
    reply.send(std::move(value));
    // The bridge hands a reply to the page in a job on the user-interface thread, which runs the
    // jobs in order: this one runs right after it.
    main_thread->post([command = std::move(command)] {
      spdlog::debug("Start-up trace: reply to {} sent at {:.1f} ms since the epoch", command, epoch_ms_now());
    });
  });
}

}  // namespace korvash::framework
