/*
 * Produces the JavaScript that defines window.__KORVASH__. invoke posts a JSON command on the
 * WebKit channel and turns the reply's err or ok field into a rejection or a value. listen keeps
 * handler entries per event, and __dispatch calls them.
 */
#include "framework/bridge_script.hpp"

#include <fmt/format.h>

namespace korvash::framework {

std::string bridge_script() {
  // Braces are doubled for fmt::format, whose one field is the channel name. dispatch copies the
  // set first, so a handler that unlistens does not disturb the loop. A handler that throws is
  // logged and the rest still run.
  return fmt::format(R"js(
(() => {{
  'use strict';
  const channel = window.webkit.messageHandlers.{};
  const listeners = new Map();

  const invoke = (command, args = {{}}) =>
    new Promise((resolve) => resolve(JSON.stringify({{ command, args }})))
      .then((message) => channel.postMessage(message))
      .then((text) => {{
        const reply = JSON.parse(text);
        if ('err' in reply) throw reply.err;
        return reply.ok;
      }});

  const listen = (event, handler) => {{
    if (!listeners.has(event)) listeners.set(event, new Set());
    // One entry per call, so listening twice with one function takes two unlistens.
    const entry = (payload) => handler(payload);
    listeners.get(event).add(entry);
    return Promise.resolve(() => {{
      listeners.get(event).delete(entry);
    }});
  }};

  const dispatch = (event, payload) => {{
    for (const entry of [...(listeners.get(event) ?? [])]) {{
      try {{
        entry(payload);
      }} catch (error) {{
        console.error(error);
      }}
    }}
  }};

  Object.defineProperty(window, '__KORVASH__', {{
    value: Object.freeze({{ invoke, listen, __dispatch: dispatch }}),
  }});
}})();
)js",
                     bridge_channel);
}

}  // namespace korvash::framework
