#pragma once
#include "platform/geometry.h"

namespace platform {

// What the pointer looks like over a control or window.
enum class PointerShape { Default, Hidden, Busy, Hand };

// A visual control of a window: a panel, a player's own control, a button, the window itself.
// Controls are made by the toolkit (platform/toolkit.h) inside a parent; destroy children
// before their parent.
class Control {
 public:
  virtual ~Control() = default;
  // Takes the keyboard focus, so an interactive player receives what the user types.
  virtual void SetFocus() = 0;
  // Whether the control holds the keyboard focus now (F1 asks for its help); a control that
  // cannot tell answers false.
  virtual bool HasFocus() const { return false; }
  // Delivers one typed character as if the user had typed it into the control.
  virtual void SendChar(unsigned code) = 0;
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual Rect Bounds() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // A disabled control and everything inside it ignores the mouse and keyboard.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetPointer(PointerShape shape) = 0;
};

// The drawing surface of a player that paints its content itself.
class PaintBox;

}  // namespace platform
