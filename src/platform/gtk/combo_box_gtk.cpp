// Drop-down lists of fixed items.
#include "platform/gtk/combo_box_gtk.h"

namespace platform::gtk {

ComboBoxGtk::ComboBoxGtk(platform::Control& parent, const Rect& bounds)
    : ControlGtk(parent, bounds) {
  Hold(combo_);
  // GTK also emits changed for set_active and remove_all. setting_ mutes those, so the handler
  // runs only for the user's picks.
  combo_.signal_changed().connect([this] {
    auto change = change_;  // the handler may replace itself
    if (!setting_ && change) change();
  });
}

void ComboBoxGtk::SetItems(const std::vector<std::string>& items) {
  setting_ = true;
  // Replacing the items leaves nothing selected.
  combo_.remove_all();
  for (const std::string& item : items) combo_.append(item);
  setting_ = false;
}

void ComboBoxGtk::SetSelected(int index) {
  setting_ = true;
  combo_.set_active(index);
  setting_ = false;
}

}  // namespace platform::gtk
