#pragma once
#include "platform/geometry.h"

namespace platform {

// What the program asks the display about.
class Screen {
 public:
  virtual ~Screen() = default;
  // The pointer's position in screen coordinates.
  virtual Point PointerPosition() = 0;
  // The size of the monitor the saver covers.
  virtual Size MonitorSize() = 0;
  // The display's screen-saver timeout in seconds; 60 when it cannot be told.
  virtual int ScreenSaverTimeout() = 0;
};

}  // namespace platform
