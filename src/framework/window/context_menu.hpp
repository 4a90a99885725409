#pragma once

#include <webkit2/webkit2.h>

namespace korvash::framework {

// Whether the web view's own right-click menu keeps `action` at a spot that is an `editable` text field
// or holds a `selection`: the menu edits the text under the pointer and does nothing else, so no item
// downloads, opens a link or a picture elsewhere, reloads, goes back or forward, or inspects the page.
bool keeps_menu_action(WebKitContextMenuAction action, bool editable, bool selection);

// Gives `view` that menu, and none at all where nothing of it fits.
void limit_context_menu(WebKitWebView* view);

}  // namespace korvash::framework
