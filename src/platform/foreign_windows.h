#pragma once
#include <cstdint>

#include "platform/installed.h"

namespace platform {

// Windows of other programs on the display, named by their X11 ids: a preview host, or the
// window a screen-saver daemon gives its hack.
class ForeignWindows {
 public:
  virtual ~ForeignWindows() = default;
  virtual bool Exists(std::uint64_t id) = 0;
  // The root window of the default screen; 0 without a display.
  virtual std::uint64_t RootWindowId() = 0;
};

// Where no display was opened, no window exists.
class NoForeignWindows : public ForeignWindows {
 public:
  bool Exists(std::uint64_t) override { return false; }
  std::uint64_t RootWindowId() override { return 0; }
};

inline ForeignWindows& GetForeignWindows() {
  static NoForeignWindows none;
  ForeignWindows* installed = Installed<ForeignWindows>::Get();
  return installed ? *installed : none;
}
// Installs the implementation used from now on; nullptr removes it.
inline void SetForeignWindows(ForeignWindows* windows) {
  Installed<ForeignWindows>::Set(windows);
}

}  // namespace platform
