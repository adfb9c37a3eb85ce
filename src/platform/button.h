#pragma once
#include <functional>
#include <string>

#include "platform/control.h"

namespace platform {

// A push button; a "&" in the caption marks its access key.
class Button : public Control {
 public:
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetBold(bool bold) = 0;
  // The default button is pressed by Enter anywhere in its window.
  virtual void SetDefault(bool on) = 0;
  virtual void SetClickHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
