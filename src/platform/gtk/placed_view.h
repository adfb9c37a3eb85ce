#pragma once
#include <webkit2/webkit2.h>

#include "platform/control.h"

namespace platform::gtk {

class WebEngine;

// A web view of the engine placed in a parent control (a form or a panel), kept filling it, and
// taken out of it again with its owner. Holds what movie and browser views do alike.
class PlacedView {
 public:
  // Takes over the reference to `content`. Throws std::runtime_error when the parent cannot hold
  // other controls.
  PlacedView(WebEngine& engine, Control& parent, WebKitUserContentManager* content);
  ~PlacedView();
  PlacedView(const PlacedView&) = delete;
  PlacedView& operator=(const PlacedView&) = delete;

  WebKitWebView* View() const { return view_; }
  void Focus();
  // Types one character (a Unicode code point) into the view as a key press and release.
  void Type(unsigned code);
  void SetEnabled(bool enabled);

 private:
  static void OnParentSized(GtkWidget* parent, GdkRectangle* area, gpointer view);

  WebEngine& engine_;
  WebKitWebView* view_;
  GtkWidget* parent_ = nullptr;  // weak: cleared when the parent goes first
  gulong sized_ = 0;
};

}  // namespace platform::gtk
