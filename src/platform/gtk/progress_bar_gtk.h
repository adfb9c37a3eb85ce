/*
 * Declares a progress bar over whole numbers, range 0 to 100 at 0 by default; the position is
 * clamped into the range and shown as a fraction, e.g. 25 in 0 to 100 shows 0.25.
 */
#pragma once
#include <gtkmm/progressbar.h>

#include "platform/gtk/control_gtk.h"
#include "platform/progress_bar.h"

namespace platform::gtk {

class ProgressBarGtk : public ControlGtk<platform::ProgressBar> {
 public:
  ProgressBarGtk(platform::Control& parent, const Rect& bounds) : ControlGtk(parent, bounds) {
    Hold(bar_);
  }
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override { return position_; }

 protected:
  Gtk::Widget& Inner() override { return bar_; }

 private:
  Gtk::ProgressBar bar_;
  int minimum_ = 0, maximum_ = 100, position_ = 0;
};

}  // namespace platform::gtk
