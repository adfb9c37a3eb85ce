#pragma once
#include <gtkmm/fixed.h>

#include <optional>

#include "platform/paint_surface.h"

namespace platform::gtk {

// A container for controls at absolute positions that fills its area with a colour first (when
// one is set; otherwise its parent shows through).
class ColouredFixed : public Gtk::Fixed {
 public:
  void SetColour(Rgb colour);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::optional<Rgb> colour_;
};

// Sets the cairo source to the colour.
void SetSourceColour(const Cairo::RefPtr<Cairo::Context>& cr, Rgb colour);

}  // namespace platform::gtk
