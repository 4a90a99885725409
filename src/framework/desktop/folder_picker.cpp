#include "framework/desktop/folder_picker.hpp"

#include <gtk/gtk.h>

#include <memory>

#include "framework/framework_calls.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

using Done = std::move_only_function<void(Result<std::optional<std::string>>)>;

Result<std::optional<std::string>> chosen_folder(GtkFileChooser* chooser) {
  // Through the portal a choice may come as a URI; its file has the local path.
  platform::GObjectPtr<GFile> file(gtk_file_chooser_get_file(chooser));
  if (!file) return std::nullopt;
  platform::GCharPtr path(g_file_get_path(file.get()));
  if (!path) return fail("The chosen folder is not on this computer's file system.");
  // The page would get a mangled name, and with it another folder.
  if (!g_utf8_validate(path.get(), -1, nullptr)) return fail("The chosen folder's path is not valid UTF-8.");
  return std::optional<std::string>(path.get());
}

void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  const std::unique_ptr<Done> done(static_cast<Done*>(data));
  auto answer = response == GTK_RESPONSE_ACCEPT ? chosen_folder(GTK_FILE_CHOOSER(dialog))
                                                : Result<std::optional<std::string>>(std::nullopt);
  g_object_unref(dialog);
  (*done)(std::move(answer));
}

}  // namespace

void pick_folder(GtkWindow* parent, const FolderRequest& request, Done done) {
  // A folder is chosen, not opened: the button says so.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      request.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select", nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  if (request.start_folder)
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), request.start_folder->c_str());
  g_signal_connect(chooser, "response", G_CALLBACK(&on_response), new Done(std::move(done)));
  // Not gtk_dialog_run: the loop goes on while the chooser is open.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void dialog_pick_folder(const FrameworkCallContext& context, const nlohmann::json& args, ReplyHandle reply) {
  auto title = args.find("title");
  if (title == args.end() || !title->is_string())
    return reply.send(rejection("The chooser's title must be text."));
  FolderRequest request{.title = title->get<std::string>(), .start_folder = std::nullopt};
  if (auto start = args.find("defaultPath"); start != args.end() && !start->is_null()) {
    if (!start->is_string()) return reply.send(rejection("The chooser's start folder must be text."));
    request.start_folder = start->get<std::string>();
  }
  pick_folder(context.window, request,
              [reply = std::move(reply)](auto chosen) mutable { reply.send(to_reply(std::move(chosen))); });
}

}  // namespace korvash::framework
