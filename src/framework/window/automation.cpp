/*
 * Lets a WebDriver session attach to the program. When the context starts a session, the session
 * is given the application's name, and its request for a web view is answered with the main view.
 */
#include "framework/window/automation.hpp"

namespace korvash::framework {
namespace {

struct AutomationTarget {
  std::string application_name;
  std::function<WebKitWebView*()> main_view;
};

WebKitWebView* hand_over_view(WebKitAutomationSession*, gpointer target) {
  return static_cast<AutomationTarget*>(target)->main_view();
}

void start_session(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->application_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(&hand_over_view), target);
}

}  // namespace

void allow_automation(WebKitWebContext* context, std::string application_name,
                      std::function<WebKitWebView*()> main_view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The AutomationTarget belongs to this connection. Its destroy notifier deletes it when the
  // handler is disconnected or the context goes away.
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(&start_session),
      new AutomationTarget{std::move(application_name), std::move(main_view)},
      [](gpointer data, GClosure*) { delete static_cast<AutomationTarget*>(data); }, GConnectFlags{});
}

}  // namespace korvash::framework
