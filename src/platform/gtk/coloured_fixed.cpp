// The coloured background of forms and panels.
#include "platform/gtk/coloured_fixed.h"

namespace platform::gtk {

// Splits 0xRRGGBB into channels. For example, 0x336699 gives 0.2, 0.4 and 0.6.
void SetSourceColour(const Cairo::RefPtr<Cairo::Context>& cr, Rgb colour) {
  cr->set_source_rgb(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                     (colour & 0xFF) / 255.0);
}

void ColouredFixed::SetColour(Rgb colour) {
  colour_ = colour;
  queue_draw();
}

bool ColouredFixed::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Without a colour, nothing is painted, so the parent shows through.
  if (colour_) {
    SetSourceColour(cr, *colour_);
    cr->paint();
  }
  // Children are drawn after, and so on top of, the background.
  return Gtk::Fixed::on_draw(cr);
}

}  // namespace platform::gtk
