#pragma once

namespace platform {

// The pointer's busy look during short blocking work. The GUI layer installs its own; without
// one nothing changes on screen.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual void ShowBusy(bool busy) = 0;
};

inline Cursor*& CurrentCursor() {
  static Cursor* cursor = nullptr;
  return cursor;
}
// Installs the implementation used from now on; nullptr removes it.
inline void SetCursor(Cursor* cursor) {
  CurrentCursor() = cursor;
}

// Shows the busy cursor for its lifetime and restores the default one however the scope ends.
class BusyCursor {
 public:
  BusyCursor() { Show(true); }
  ~BusyCursor() { Show(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  static void Show(bool busy) {
    if (Cursor* cursor = CurrentCursor()) cursor->ShowBusy(busy);
  }
};

}  // namespace platform
