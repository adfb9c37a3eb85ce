#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/control.h"

namespace platform {

// A drop-down list: the user picks one of fixed items.
class ComboBox : public Control {
 public:
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  // -1 selects nothing.
  virtual void SetSelected(int index) = 0;
  virtual int Selected() const = 0;
  // Runs when the user picks an item (not when SetSelected does).
  virtual void SetChangeHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
