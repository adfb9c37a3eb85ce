#pragma once
#include "platform/screen.h"

namespace platform::gtk {

// The default display's pointer, monitor and X11 screen-saver settings.
class ScreenGtk : public Screen {
 public:
  Point PointerPosition() override;
  Size MonitorSize() override;
  int ScreenSaverTimeout() override;
};

}  // namespace platform::gtk
