// The small screen-saver questions the saver windows ask.
#include "host/saver_queries.h"

#include "foundation/screen_saver_password.h"
#include "platform/screen_saver_flag.h"

bool IsSecureDesktopActive() {
  return platform::ScreenSaverRunning();
}

bool IsInteractionAllowed() {
  return !(IsPasswordProtected() && IsSecureDesktopActive());
}
