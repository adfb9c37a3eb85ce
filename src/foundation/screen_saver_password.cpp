// Whether the user's screen saver asks for a password.
#include "foundation/screen_saver_password.h"

#include <cstring>

#include "foundation/registry.h"

bool IsPasswordProtected() {
  cRegistry key;
  if (!key.OpenKey(registry::Root::CurrentUser, "Control Panel\\Desktop")) return false;
  char secure[32] = {};
  // With the fallback "0", a missing, non-string or over-long value counts as not secure.
  key.ReadString("ScreenSaverIsSecure", "0", secure, sizeof(secure));
  const bool usePassword = key.ReadDword("ScreenSaveUsePassword", 0) != 0;
  key.CloseKey();
  // Either setting alone is enough to report a password.
  return usePassword || std::strcmp(secure, "0") != 0;
}
