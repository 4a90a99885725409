/*
 * Builds the script injected at the start of each of the program's own pages, before the page's
 * scripts run: it defines a frozen window.__KORVASH__ whose invoke posts each call with this run's
 * token and turns the {"ok"} or {"err"} reply into a resolved or rejected promise, whose listen
 * registers event handlers, and whose __dispatch, called by event scripts, runs them.
 */
#include "framework/bridge/bridge_script.hpp"

#include <fmt/format.h>

#include "framework/bridge/bridge_codec.hpp"

namespace korvash::framework {

std::string bridge_script(const nlohmann::json& settings, std::string_view token) {
  // Settings are encoded twice, into JSON text and then into a string literal, so the page parses
  // them rather than reading an object literal. dispatch walks a copy of each listener set, so a
  // handler that unlistens mid-dispatch leaves the loop intact.
  return fmt::format(R"js(
(() => {{
  'use strict';
  const channel = window.webkit.messageHandlers.{};
  const post = channel.postMessage.bind(channel);
  const {{ stringify, parse }} = JSON;
  const token = {};
  const settings = Object.freeze(parse({}));
  const listeners = new Map();

  const invoke = (command, args = {{}}) => {{
    let sent;
    try {{
      sent = post({{ token, message: stringify({{ command, args }}) }});
    }} catch (error) {{
      return Promise.reject(error);
    }}
    return sent.then((text) => {{
      const reply = parse(text);
      if ('err' in reply) throw reply.err;
      return reply.ok;
    }});
  }};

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
    value: Object.freeze({{ invoke, listen, settings, __dispatch: dispatch }}),
  }});
}})();
)js",
                     bridge_channel, json_text(token), json_text(json_text(settings)));
}

}  // namespace korvash::framework
