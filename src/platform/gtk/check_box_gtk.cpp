// Check boxes with access keys.
#include "platform/gtk/check_box_gtk.h"

namespace platform::gtk {

CheckBoxGtk::CheckBoxGtk(platform::Control& parent, const Rect& bounds)
    : ControlGtk(parent, bounds) {
  check_.set_use_underline(true);
  Hold(check_);
  check_.signal_toggled().connect([this] {
    auto click = click_;  // the handler may replace itself
    if (!setting_ && click) click();
  });
}

void CheckBoxGtk::SetCaption(const std::string& caption) {
  check_.set_label(MnemonicFromCaption(caption));
}

void CheckBoxGtk::SetChecked(bool checked) {
  setting_ = true;
  check_.set_active(checked);
  setting_ = false;
}

}  // namespace platform::gtk
