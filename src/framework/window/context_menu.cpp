#include "framework/window/context_menu.hpp"

namespace korvash::framework {
namespace {

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                         gpointer) {
  const bool editable = webkit_hit_test_result_context_is_editable(hit) != FALSE;
  const bool selection = webkit_hit_test_result_context_is_selection(hit) != FALSE;
  // Removing an item changes the menu's own list, so the walk goes over a copy of it. Separators go too:
  // what is left is too short to need them.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* entry = items; entry != nullptr; entry = entry->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(entry->data);
    if (!keeps_menu_action(webkit_context_menu_item_get_stock_action(item), editable, selection))
      webkit_context_menu_remove(menu, item);
  }
  g_list_free(items);
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

}  // namespace

bool keeps_menu_action(WebKitContextMenuAction action, bool editable, bool selection) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
      return editable || selection;
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
      return editable;
    default:
      return false;
  }
}

void limit_context_menu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(&on_context_menu), nullptr);
}

}  // namespace korvash::framework
