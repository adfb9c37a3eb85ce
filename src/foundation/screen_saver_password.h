#pragma once

// Whether the user's screen saver asks for a password: "ScreenSaveUsePassword" is non-zero or
// "ScreenSaverIsSecure" is anything but "0", under the current user's "Control Panel\Desktop".
bool IsPasswordProtected();
