#pragma once

namespace platform {

// A visual control of a window: the panel a player is placed in, or a player's own control.
class Control {
 public:
  virtual ~Control() = default;
  // Takes the keyboard focus, so an interactive player receives what the user types.
  virtual void SetFocus() = 0;
  // Delivers one typed character as if the user had typed it into the control.
  virtual void SendChar(unsigned code) = 0;
};

// The drawing surface of a player that paints its content itself.
class PaintBox;

}  // namespace platform
