#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "framework/bridge/invocation.hpp"
#include "framework/bridge/main_thread.hpp"

namespace korvash::framework {

// For measuring the program's start (bench/startup.sh): with KORVASH_TRACE_STARTUP set in the
// environment, the framework logs at debug level when the page first painted content and when each
// command's reply went to the page, on the wall clock in milliseconds since the epoch, which is the
// clock of the page's own paint times. Unset, nothing is watched or wrapped.
bool startup_trace_requested();

// Logs the first contentful paint of the first page that `view` loads.
void trace_first_paint(WebKitWebView* view);

// `reply`, which logs when the reply to `command` is handed to the page.
ReplyHandle traced_reply(std::string command, ReplyHandle reply, std::shared_ptr<MainThread> main_thread);

}  // namespace korvash::framework
