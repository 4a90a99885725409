/*
 * Checks keeps_menu_action, which decides which WebKit context-menu actions stay. It decides from
 * two facts: whether the pointer is over editable content, and whether text is selected. Cut,
 * paste and select all stay only in an editable field. Copy stays in a field or over a selection.
 * No link, image, navigation, inspector or other action stays anywhere.
 */
#include "framework/window/context_menu.hpp"

#include <gtest/gtest.h>

namespace korvash::framework {
namespace {

TEST(KeepsMenuAction, OffersOnlyEditingOfTheTextUnderThePointer) {
  // editable and selection are the inputs; the four flags after them are the expected answers for
  // cut, copy, paste and select all.
  struct Spot {
    const char* name;
    bool editable;
    bool selection;
    bool cut, copy, paste, select_all;
  };
  // A text field keeps cut and copy even with nothing selected, while selected page text keeps
  // only copy.
  const Spot spots[] = {
      {"a text field", true, false, true, true, true, true},
      {"a text field with a selection", true, true, true, true, true, true},
      {"selected text of the page", false, true, false, true, false, false},
      {"a link, a picture or the page", false, false, false, false, false, false},
  };
  for (const auto& spot : spots) {
    auto keeps = [&](WebKitContextMenuAction action) {
      return keeps_menu_action(action, spot.editable, spot.selection);
    };
    EXPECT_EQ(keeps(WEBKIT_CONTEXT_MENU_ACTION_CUT), spot.cut) << spot.name;
    EXPECT_EQ(keeps(WEBKIT_CONTEXT_MENU_ACTION_COPY), spot.copy) << spot.name;
    EXPECT_EQ(keeps(WEBKIT_CONTEXT_MENU_ACTION_PASTE), spot.paste) << spot.name;
    EXPECT_EQ(keeps(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL), spot.select_all) << spot.name;
    // All of these are dropped in every spot, including paste as plain text and custom actions.
    for (const auto action :
         {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
          WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
          WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
          WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
          WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
          WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
          WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
          WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
          WEBKIT_CONTEXT_MENU_ACTION_UNICODE, WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
          WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, WEBKIT_CONTEXT_MENU_ACTION_CUSTOM}) {
      EXPECT_FALSE(keeps(action)) << spot.name << ": action " << action;
    }
  }
}

}  // namespace
}  // namespace korvash::framework
