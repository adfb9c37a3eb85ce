#pragma once

// Whether the saver shows on the secured screen-saver desktop: the process's own "screen saver
// running" flag, set while the full-screen saver shows.
bool IsSecureDesktopActive();
// Whether the user may work with the content instead of ending the saver: not when the saver is
// password protected and shows on the secured desktop.
bool IsInteractionAllowed();
