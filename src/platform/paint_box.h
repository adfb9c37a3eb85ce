#pragma once
#include <functional>

#include "platform/control.h"
#include "platform/paint_surface.h"

namespace platform {

// A control whose content its owner paints: the paint handler runs whenever the box needs
// painting, after the box was filled with its background colour.
class PaintBox : public Control {
 public:
  virtual void SetBackground(Rgb colour) = 0;
  virtual void SetPaintHandler(std::function<void(PaintSurface& surface)> handler) = 0;
  virtual void SetClickHandler(std::function<void()> handler) = 0;
  // Paints the box again soon (not inside this call).
  virtual void Invalidate() = 0;
};

}  // namespace platform
