#pragma once

#include <nlohmann/json.hpp>

#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

struct FrameworkCallContext;

// framework:window|… : the page's own window, which draws its own title bar.
ReplyValue window_minimize(const FrameworkCallContext& context, const nlohmann::json& args);
ReplyValue window_hide(const FrameworkCallContext& context, const nlohmann::json& args);
// A close request, as from the window system: the program's window handler decides what it does.
ReplyValue window_close(const FrameworkCallContext& context, const nlohmann::json& args);
// Moves the window with the pointer, from the button press the page saw last while that button is
// still held.
ReplyValue window_start_dragging(const FrameworkCallContext& context, const nlohmann::json& args);
ReplyValue window_maximize(const FrameworkCallContext& context, const nlohmann::json& args);
ReplyValue window_unmaximize(const FrameworkCallContext& context, const nlohmann::json& args);
ReplyValue window_is_maximized(const FrameworkCallContext& context, const nlohmann::json& args);
// A minimised window counts as visible; a hidden one does not.
ReplyValue window_is_visible(const FrameworkCallContext& context, const nlohmann::json& args);

}  // namespace korvash::framework
