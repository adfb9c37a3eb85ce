#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/control.h"
#include "platform/notify.h"
#include "platform/paint_surface.h"

namespace platform {

enum class WindowBorder {
  None,    // no frame, no title bar: the saver's windows
  Dialog,  // fixed frame with a title bar and a close box
};

enum class MouseButton { Left, Right, Middle };

// A top-level window (a form). Bounds are the client area in screen coordinates. Input handlers
// return true when they handled the event, so it goes no further (no default processing).
class Window : public Control {
 public:
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetBackground(Rgb colour) = 0;
  // Asks the window to close: the close handler may refuse; on yes the window hides and a
  // running ShowModal returns.
  virtual void Close() = 0;
  // Asked before the window closes (close box, Close); returns false to keep it open.
  virtual void SetCloseHandler(std::function<bool()> handler) = 0;
  // Asked first when the desktop's close command (the window manager's close box, Alt+F4)
  // reaches the window; false refuses it. Without one the command closes as Close does.
  virtual void SetCloseCommandHandler(std::function<bool()> handler) = 0;
  // Covers the whole monitor: no frame, at (0, 0), the monitor's size, full screen.
  virtual void CoverMonitor() = 0;
  virtual void SetStayOnTop(bool on) = 0;
  virtual void Minimize() = 0;
  // Shows the window and runs the loop until EndModal or a close; the window's owner is
  // disabled meanwhile. Returns the EndModal result, or kModalClosed after a close.
  virtual int ShowModal() = 0;
  virtual void EndModal(int result) = 0;
  static constexpr int kModalClosed = 2;

  // Pointer position in screen coordinates.
  virtual void SetPointerMotionHandler(std::function<bool(Point screen)> handler) = 0;
  virtual void SetButtonDownHandler(std::function<bool(MouseButton button)> handler) = 0;
  // The key's virtual-key code (platform/virtual_keys.h); the window sees keys before the
  // focused control does.
  virtual void SetKeyDownHandler(std::function<bool(unsigned key)> handler) = 0;

  // The window's notification target: Post from any thread reaches the notify handler, in
  // order, on the UI thread. Posts still pending when the window is destroyed are dropped.
  virtual NotifyTarget& Notifications() = 0;
  virtual void SetNotifyHandler(std::function<void(int code, std::intptr_t arg)> handler) = 0;

  // Places the window inside a foreign X11 window (a preview host), filling its client area;
  // false when there is no such window.
  virtual bool EmbedInto(std::uint64_t hostWindowId) = 0;
  // Runs once when the window it is embedded into is destroyed.
  virtual void SetHostDestroyedHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
