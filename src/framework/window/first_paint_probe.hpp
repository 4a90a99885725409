#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace korvash::framework {

// Called once with the time of the page's first contentful paint (text, a picture or a drawn
// canvas), on the wall clock in milliseconds since the epoch: the clock the page's own paint times
// are on.
using FirstPaintReport = std::function<void(double epoch_ms)>;

// Asks the first page that `view` finishes loading when it first painted content, and hands the time
// to `report`. The question runs in a script world of its own, so the page's scripts never see it.
// Nothing is reported when the page paints no content or the view goes first.
void report_first_contentful_paint(WebKitWebView* view, FirstPaintReport report);

}  // namespace korvash::framework
