/*
 * Builds the program's GTK window around one web view and wires the view's signals: navigation
 * policy, window opening, the right-click menu, and the record of button presses that dragging
 * reads back through take_last_button_press. MainWindow keeps raw pointers to the window and view,
 * which on_destroy clears, so its methods do nothing once GTK has destroyed the window. Its
 * destructor disconnects its own handlers before it destroys the window itself.
 */
#include "framework/window/main_window.hpp"

#include <spdlog/spdlog.h>

#include <memory>

#include "framework/window/context_menu.hpp"
#include "framework/desktop/shell_open.hpp"
#include "framework/scheme/app_scheme.hpp"
#include "framework/window/drawing_policy.hpp"
#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

// Returns a new reference the caller owns, or null with a warning when the bytes are not a
// readable PNG.
GdkPixbuf* pixbuf_from_png(std::span<const unsigned char> png) {
  platform::GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  GError* error = nullptr;
  if (!loader || !gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &error) ||
      !gdk_pixbuf_loader_close(loader.get(), &error)) {
    spdlog::warn("The window icon cannot be read: {}", error != nullptr ? error->message : "no PNG loader");
    g_clear_error(&error);
    return nullptr;
  }
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  // The loader owns its pixbuf, so a reference is taken before the loader is freed on return.
  return pixbuf != nullptr ? GDK_PIXBUF(g_object_ref(pixbuf)) : nullptr;
}

constexpr const char* last_press_key = "korvash-last-button-press";

// The page draws its own title bar; a move it asks for later must name the press that began it.
gboolean record_button_press(GtkWidget* view, GdkEventButton* event, gpointer) {
  // Only single presses are kept; double and triple presses arrive as events of their own and are
  // skipped.
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  GdkDevice* device = gdk_event_get_device(reinterpret_cast<GdkEvent*>(event));
  auto* press = new ButtonPress{.root_x = static_cast<int>(event->x_root),
                                .root_y = static_cast<int>(event->y_root),
                                .button = event->button,
                                .time = event->time,
                                .device = platform::GObjectPtr<GdkDevice>(
                                    device != nullptr ? GDK_DEVICE(g_object_ref(device)) : nullptr)};
  // Replacing the data under the same key runs the old press's destroy function, so only the
  // latest press is stored and none leaks.
  g_object_set_data_full(G_OBJECT(view), last_press_key, press,
                         [](gpointer data) { delete static_cast<ButtonPress*>(data); });
  return FALSE;  // the page still gets the press
}

const char* request_uri(WebKitNavigationAction* action) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request with no address becomes the empty string, so the checks and log lines below never
  // receive null.
  return uri != nullptr ? uri : "";
}

// A link with a target of its own or a script's new window leaves the launcher for the desktop's
// handler of the address, under the same check as the page's own requests to open one.
void open_outside(const char* uri) {
  open_external(uri, [](Result<> opened) {
    if (!opened) spdlog::info("{}", opened.error());
  });
}

// Navigation stays within the program's pages, and no page opens windows of its own.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer) {
  const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  // Other decision types, such as responses, are left to WebKit's default handling.
  if (!new_window && type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  const char* uri = request_uri(
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
  if (new_window) {
    open_outside(uri);
  } else if (is_app_uri(uri) || std::string_view(uri).starts_with("about:")) {
    // Returning FALSE lets WebKit apply its default, which for a navigation is to go ahead.
    return FALSE;
  } else {
    spdlog::info("Refused to navigate to {}", uri);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.open, which asks for no new-window decision first.
GtkWidget* create_web_view(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  open_outside(request_uri(action));
  // Returning null creates no view, so the page gets no window.
  return nullptr;
}

WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content, bool automation) {
  // web-context, user-content-manager and is-controlled-by-automation are construct-only
  // properties, so the view is built with g_object_new rather than configured afterwards.
  const auto settings = drawing_settings();
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                      content, "is-controlled-by-automation", automation ? TRUE : FALSE,
                                      "settings", settings.get(), nullptr));
}

}  // namespace

std::optional<ButtonPress> take_last_button_press(GtkWindow* window) {
  // The view is the window's only child, added by the MainWindow constructor.
  GtkWidget* view = window != nullptr ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
  if (view == nullptr) return std::nullopt;
  // Stealing removes the press without running its destroy function, so the unique_ptr frees it
  // and a second call finds nothing.
  const std::unique_ptr<ButtonPress> press(
      static_cast<ButtonPress*>(g_object_steal_data(G_OBJECT(view), last_press_key)));
  if (!press) return std::nullopt;
  return std::move(*press);
}

MainWindow::MainWindow(const WindowConfig& config, std::span<const unsigned char> icon_png,
                       WebKitWebContext* context, WebKitUserContentManager* content,
                       bool controlled_by_automation, MainWindowEvents events)
    : events_(std::move(events)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, config.width, config.height);
  // Size hints are set only when a minimum is given; the other fields of the zeroed GdkGeometry
  // are unused under GDK_HINT_MIN_SIZE.
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry limits{};
    limits.min_width = config.min_width;
    limits.min_height = config.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_decorated(window_, config.decorations ? TRUE : FALSE);
  // Adopts the reference pixbuf_from_png returned; without an icon the window keeps its default.
  if (platform::GObjectPtr<GdkPixbuf> icon(pixbuf_from_png(icon_png)); icon)
    gtk_window_set_icon(window_, icon.get());

  view_ = new_web_view(context, content, controlled_by_automation);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&decide_policy), nullptr);
  g_signal_connect(view_, "create", G_CALLBACK(&create_web_view), nullptr);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&record_button_press), nullptr);
  limit_context_menu(view_);
  // WebKit asks for this only when a driving session closes the page: a page cannot close a window
  // that no script of its own opened.
  g_signal_connect_swapped(view_, "close", G_CALLBACK(&gtk_widget_destroy), window_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // The handler ids are kept so the destructor can disconnect exactly these two handlers.
  delete_handler_ = g_signal_connect(window_, "delete-event", G_CALLBACK(&MainWindow::on_delete), this);
  destroy_handler_ = g_signal_connect(window_, "destroy", G_CALLBACK(&MainWindow::on_destroy), this);
}

MainWindow::~MainWindow() {
  // Null once GTK has destroyed the window, so nothing is left to tear down.
  if (window_ == nullptr) return;
  // Disconnected first, so destroying the window here neither runs on_destroy nor reports
  // `destroyed` for a window this object removed itself.
  g_signal_handler_disconnect(window_, delete_handler_);
  g_signal_handler_disconnect(window_, destroy_handler_);
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::show() {
  if (window_ != nullptr) gtk_widget_show_all(GTK_WIDGET(window_));
}

void MainWindow::load(const std::string& uri) {
  if (view_ != nullptr) webkit_web_view_load_uri(view_, uri.c_str());
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto& window = *static_cast<MainWindow*>(self);
  // With no close_requested handler the window closes; returning TRUE from delete-event keeps it
  // open.
  const bool close = !window.events_.close_requested || window.events_.close_requested();
  return close ? FALSE : TRUE;
}

void MainWindow::on_destroy(GtkWidget*, gpointer self) {
  auto& window = *static_cast<MainWindow*>(self);
  // Cleared before `destroyed` runs, so a handler that calls show or load on this object does
  // nothing.
  window.window_ = nullptr;
  window.view_ = nullptr;
  if (window.events_.destroyed) window.events_.destroyed();
}

}  // namespace korvash::framework
