#pragma once
#include "platform/control.h"
#include "platform/paint_surface.h"

namespace platform {

// A plain container: other controls are placed inside it at absolute bounds.
class Panel : public Control {
 public:
  virtual void SetBackground(Rgb colour) = 0;
};

}  // namespace platform
