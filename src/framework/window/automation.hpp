#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace korvash::framework {

// Lets WebKitWebDriver drive the program: the driver's sessions get the main web view. A session is
// matched by its capability "browserName", which must equal `application_name`.
void allow_automation(WebKitWebContext* context, std::string application_name,
                      std::function<WebKitWebView*()> main_view);

}  // namespace korvash::framework
