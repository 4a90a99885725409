// The reference of bench/startup.sh: a bare GTK window of the launcher's size, filled by a web view
// that shows one static page without a script, and nothing more. Same libraries, drawn the same way,
// none of our work.
//   bench_bare_web_view <page.html>
// Prints "first contentful paint at <ms> ms since the epoch" once the page has painted its text.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

#include "framework/window/drawing_policy.hpp"
#include "framework/window/first_paint_probe.hpp"
#include "platform/linux/glib_ptr.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <page.html>\n", argv[0]);
    return 2;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "cannot open display\n");
    return 1;
  }
  gchar* text = nullptr;
  GError* error = nullptr;
  if (!g_file_get_contents(argv[1], &text, nullptr, &error)) {
    std::fprintf(stderr, "%s\n", error->message);
    g_error_free(error);
    return 1;
  }
  const korvash::platform::GCharPtr page(text);

  // The launcher's window: 1250 by 700, without decorations, shown before its page loads.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1250, 700);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  g_signal_connect(window, "destroy", G_CALLBACK(&gtk_main_quit), nullptr);
  // It draws as the launcher's web view does on this machine.
  const auto settings = korvash::framework::drawing_settings();
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_settings(settings.get()));
  korvash::framework::report_first_contentful_paint(view, [](double epoch_ms) {
    std::printf("first contentful paint at %.1f ms since the epoch\n", epoch_ms);
    std::fflush(stdout);
  });
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  webkit_web_view_load_html(view, page.get(), nullptr);
  gtk_main();
  return 0;
}
