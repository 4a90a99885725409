#pragma once

#include <nlohmann/json.hpp>

#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

struct FrameworkCallContext;

// framework:updater|check: {version, notes?, date?} of a newer release, or null when up to date.
void updater_check(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);

// framework:updater|install: null once the update found by the last check is switched in.
void updater_install(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
