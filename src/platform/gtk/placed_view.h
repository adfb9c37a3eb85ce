#pragma once
#include <webkit2/webkit2.h>

#include <optional>

#include "platform/control.h"

namespace platform::gtk {

class WebEngine;

// A web view of the engine placed in a parent control (a form or a panel), filling it until it
// is given bounds of its own, and taken out of it again with its owner.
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
  void SetBounds(const Rect& bounds);
  Rect Bounds() const;
  void SetPointer(PointerShape shape);

 private:
  static void OnParentSized(GtkWidget* parent, GdkRectangle* area, gpointer self);
  static void OnRealized(GtkWidget* view, gpointer self);

  WebEngine& engine_;
  WebKitWebView* view_;
  GtkWidget* parent_ = nullptr;  // weak: cleared when the parent goes first
  gulong sized_ = 0;
  std::optional<Rect> bounds_;  // none: fill the parent
  PointerShape pointer_ = PointerShape::Default;
};

// The Control part of the movie and browser controls, on a placed view.
template <class Interface>
class PlacedControl : public Interface {
 public:
  PlacedControl(WebEngine& engine, Control& parent, WebKitUserContentManager* content)
      : view_(engine, parent, content) {}

  void SetFocus() override { view_.Focus(); }
  void SendChar(unsigned code) override { view_.Type(code); }
  void SetBounds(const Rect& bounds) override { view_.SetBounds(bounds); }
  Rect Bounds() const override { return view_.Bounds(); }
  void SetVisible(bool visible) override { gtk_widget_set_visible(Widget(), visible); }
  bool Visible() const override { return gtk_widget_get_visible(Widget()); }
  void SetEnabled(bool enabled) override { gtk_widget_set_sensitive(Widget(), enabled); }
  bool Enabled() const override { return gtk_widget_get_sensitive(Widget()); }
  void SetPointer(PointerShape shape) override { view_.SetPointer(shape); }

 protected:
  GtkWidget* Widget() const { return GTK_WIDGET(view_.View()); }

  PlacedView view_;
};

}  // namespace platform::gtk
