#pragma once
#include <functional>
#include <string>

#include "platform/control.h"
#include "platform/paint_surface.h"

namespace platform {

// A line of text with a transparent background, so a label can lie over a picture as a link.
class Label : public Control {
 public:
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual void SetStyle(const TextStyle& style) = 0;
  // Long text breaks into lines at the label's width.
  virtual void SetWordWrap(bool on) = 0;
  virtual void SetClickHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
