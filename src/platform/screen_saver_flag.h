#pragma once
#include <atomic>

namespace platform {

// The process-wide "screen saver running" flag: set while the full-screen saver shows, cleared
// when the user is let out to another program.
inline std::atomic<bool>& ScreenSaverRunningFlag() {
  static std::atomic<bool> running{false};
  return running;
}
inline bool ScreenSaverRunning() {
  return ScreenSaverRunningFlag().load();
}
inline void SetScreenSaverRunning(bool running) {
  ScreenSaverRunningFlag().store(running);
}

}  // namespace platform
