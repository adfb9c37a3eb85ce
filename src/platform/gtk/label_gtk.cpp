// Labels: text at the top left of their bounds, clickable as links.
#include "platform/gtk/label_gtk.h"

namespace platform::gtk {

LabelGtk::LabelGtk(platform::Control& parent, const Rect& bounds) : ControlGtk(parent, bounds) {
  label_.set_xalign(0);
  label_.set_yalign(0);
  Hold(label_);
  Box().add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  Box().signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1 || !click_) return false;
    auto click = click_;  // the handler may replace itself
    click();
    return true;
  });
}

}  // namespace platform::gtk
