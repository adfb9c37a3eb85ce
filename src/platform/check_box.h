#pragma once
#include <functional>
#include <string>

#include "platform/control.h"

namespace platform {

class CheckBox : public Control {
 public:
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual bool Checked() const = 0;
  // Runs when the user toggles the box (not when SetChecked does).
  virtual void SetClickHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
