// Progress bars over a range of whole numbers.
#include "platform/gtk/progress_bar_gtk.h"

#include <algorithm>

namespace platform::gtk {

void ProgressBarGtk::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  SetPosition(position_);
}

void ProgressBarGtk::SetPosition(int position) {
  position_ = std::clamp(position, minimum_, maximum_);
  double span = maximum_ - minimum_;
  bar_.set_fraction(span > 0 ? (position_ - minimum_) / span : 0.0);
}

}  // namespace platform::gtk
