/*
 * Once the view's first page finishes loading, runs a script in a script world of its own and
 * passes the paint time it resolves to the caller's report. The report sits on the heap as the
 * signal's data. A second copy goes with the script call, and its answer handler owns and frees
 * that copy.
 */
#include "framework/window/first_paint_probe.hpp"

#include <memory>
#include <string_view>

#include "platform/linux/glib_ptr.hpp"

namespace korvash::framework {
namespace {

// The paint entries are the document's, whichever world asks; `buffered` also hands over a paint
// that came before the question.
constexpr std::string_view probe = R"(
  return await new Promise((resolve) => {
    new PerformanceObserver((entries, observer) => {
      const paint = entries.getEntriesByName('first-contentful-paint')[0];
      if (paint) {
        observer.disconnect();
        resolve(performance.timeOrigin + paint.startTime);
      }
    }).observe({ type: 'paint', buffered: true });
  });)";
constexpr const char* probe_world = "first-paint-probe";

void on_answer(GObject* view, GAsyncResult* result, gpointer data) {
  // Owns the copy made in on_load_changed and frees it on every path. A failed or non-numeric
  // answer reports nothing.
  const std::unique_ptr<FirstPaintReport> report(static_cast<FirstPaintReport*>(data));
  GError* error = nullptr;
  const platform::GObjectPtr<JSCValue> value(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  g_clear_error(&error);
  if (value && jsc_value_is_number(value.get())) (*report)(jsc_value_to_double(value.get()));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  // The copy must be made before disconnecting, because disconnecting deletes `data`.
  auto* report = new FirstPaintReport(*static_cast<FirstPaintReport*>(data));
  // The first page only: disconnecting also frees the handler's copy.
  g_signal_handlers_disconnect_by_data(view, data);
  // The length is passed explicitly, so the script text need not end in a nul.
  webkit_web_view_call_async_javascript_function(view, probe.data(), static_cast<gssize>(probe.size()),
                                                 nullptr, probe_world, nullptr, nullptr, &on_answer, report);
}

}  // namespace

void report_first_contentful_paint(WebKitWebView* view, FirstPaintReport report) {
  g_signal_connect_data(
      view, "load-changed", G_CALLBACK(&on_load_changed), new FirstPaintReport(std::move(report)),
      [](gpointer data, GClosure*) { delete static_cast<FirstPaintReport*>(data); }, GConnectFlags{});
}

}  // namespace korvash::framework
