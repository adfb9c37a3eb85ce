#pragma once
#include <functional>
#include <string>

#include "platform/control.h"
#include "platform/paint_surface.h"

namespace platform {

// How one line of a check-list box is drawn; the draw handler may change any of it.
struct CheckListLine {
  std::string text;
  TextStyle style;
  bool greyed = false;  // drawn in the system's grey text colour, whatever `style` says
};

// A list of lines, each with a check mark, drawn as its owner says.
class CheckListBox : public Control {
 public:
  virtual void Clear() = 0;
  virtual void AddLine(const std::string& text) = 0;
  virtual int Count() const = 0;
  virtual void SetChecked(int line, bool checked) = 0;
  virtual bool Checked(int line) const = 0;
  // -1 selects nothing.
  virtual void SetSelected(int line) = 0;
  virtual int Selected() const = 0;
  // Called for every line drawn, with the line prepared from its text in the list's normal
  // style. A selected line keeps the list's selection colours whatever the handler sets.
  virtual void SetDrawHandler(
      std::function<void(int line, bool selected, CheckListLine& look)> handler) = 0;
  // Runs after the user clicked a line or toggled its check mark.
  virtual void SetClickHandler(std::function<void()> handler) = 0;
  // Draws every line again (after the owner's data changed).
  virtual void Redraw() = 0;
};

}  // namespace platform
