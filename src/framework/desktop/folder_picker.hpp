#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "framework/bridge/invocation.hpp"

namespace korvash::framework {

struct FrameworkCallContext;

struct FolderRequest {
  std::string title;
  std::optional<std::string> start_folder;  // the chooser's own start when none or missing
};

// Opens the desktop's native chooser of one folder, modal to `parent` when there is one, and hands
// `done` the chosen folder's path, or none when the player chose none, when the chooser closes. It
// returns at once; `done` runs on the user-interface thread, which must be the caller's.
void pick_folder(GtkWindow* parent, const FolderRequest& request,
                 std::move_only_function<void(Result<std::optional<std::string>>)> done);

// framework:dialog|pick_folder { title, defaultPath? }
void dialog_pick_folder(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply);

}  // namespace korvash::framework
