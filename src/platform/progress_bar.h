#pragma once
#include "platform/control.h"

namespace platform {

class ProgressBar : public Control {
 public:
  virtual void SetRange(int minimum, int maximum) = 0;
  // Clamped to the range.
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
};

}  // namespace platform
