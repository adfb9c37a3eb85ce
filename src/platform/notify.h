#pragma once
#include <cstdint>

namespace platform {

// Codes carried by the saver's notification (wParam of the original window message).
enum NotifyCode : int {
  kNotifyTransferDone = 1,
  kNotifyCancelConfirmed = 2,
  kNotifyChannelEnded = 3,
  kNotifyQuit = 4,
  kNotifyDownloadsChanged = 5,
  // A player passes on a key (arg: its virtual-key code) that the window treats as pressed.
  kNotifyKeyDown = 6,
  kNotifySearch = 1000,
};

// Receives notifications from any thread and delivers them, in order, on the UI thread.
// Post never calls the receiver directly, so a worker thread never runs UI code.
class NotifyTarget {
 public:
  virtual ~NotifyTarget() = default;
  virtual void Post(int code, std::intptr_t arg) = 0;
};

}  // namespace platform
