/*
 * Wraps a Gtk::Window that holds one ColouredFixed for the controls. The handlers are kept as
 * std::function fields and called from GTK signals and from the capture-phase motion and press
 * controllers. ShowModal runs a nested GMainLoop through AppLoop, and EndModal quits it; Close
 * calls EndModal, so closing also ends a modal run. EmbedInto hands the realized GDK window to
 * HostEmbedding, which reparents it and reports the host's size and end.
 */
#pragma once
#include <gtkmm/window.h>

#include <functional>
#include <string>

#include "platform/gtk/app_loop.h"
#include "platform/gtk/coloured_fixed.h"
#include "platform/gtk/host_embedding.h"
#include "platform/gtk/notify_queue.h"
#include "platform/gtk/widget_holder.h"
#include "platform/window.h"

namespace platform::gtk {

// A top-level window: a Gtk::Window holding one container for the controls.
class FormGtk : public platform::Window, public WidgetHolder {
 public:
  FormGtk(AppLoop& app, platform::Window* owner, WindowBorder border);
  ~FormGtk() override;
  FormGtk(const FormGtk&) = delete;
  FormGtk& operator=(const FormGtk&) = delete;

  Gtk::Fixed& Children() override { return children_; }
  Gtk::Window& Toplevel() { return window_; }

  void SetFocus() override;
  void SendChar(unsigned code) override;
  void SetBounds(const Rect& bounds) override;
  Rect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override;
  bool Visible() const override { return window_.get_visible(); }
  void SetEnabled(bool enabled) override { window_.set_sensitive(enabled); }
  bool Enabled() const override { return window_.get_sensitive(); }
  void SetPointer(PointerShape shape) override;

  void SetTitle(const std::string& title) override { window_.set_title(title); }
  void SetBackground(Rgb colour) override { children_.SetColour(colour); }
  void Close() override;
  void SetCloseHandler(std::function<bool()> handler) override { close_ = std::move(handler); }
  void SetCloseCommandHandler(std::function<bool()> handler) override {
    closeCommand_ = std::move(handler);
  }
  void CoverMonitor() override;
  void SetStayOnTop(bool on) override { window_.set_keep_above(on); }
  void Minimize() override { window_.iconify(); }
  int ShowModal() override;
  void EndModal(int result) override;
  void SetPointerMotionHandler(std::function<bool(Point)> handler) override {
    motion_ = std::move(handler);
  }
  void SetButtonDownHandler(std::function<bool(MouseButton)> handler) override {
    buttonDown_ = std::move(handler);
  }
  void SetKeyDownHandler(std::function<bool(unsigned)> handler) override {
    keyDown_ = std::move(handler);
  }
  NotifyTarget& Notifications() override { return notifications_; }
  void SetNotifyHandler(std::function<void(int, std::intptr_t)> handler) override {
    notifications_.SetHandler(std::move(handler));
  }
  bool EmbedInto(std::uint64_t hostWindowId) override;
  void SetHostDestroyedHandler(std::function<void()> handler) override {
    hostDestroyed_ = std::move(handler);
  }

 private:
  void ConnectInput();
  static void OnCapturedMotion(GtkEventControllerMotion*, double x, double y, gpointer self);
  static void OnCapturedPress(GtkGestureMultiPress* gesture, int presses, double, double,
                              gpointer self);
  bool OnDelete();
  void ResizeTo(Size size);

  AppLoop& app_;
  // Also the transient parent when it is a FormGtk; ShowModal disables it for the length of the
  // run.
  platform::Window* owner_;
  Gtk::Window window_;
  ColouredFixed children_;
  // Kept by SetBounds and refreshed by every configure event, so Bounds() follows moves the window
  // manager makes.
  Rect bounds_;
  // Applied again on realize, since a pointer set before the window exists has nowhere to go.
  PointerShape pointer_ = PointerShape::Default;
  // Asked by Close; false cancels the hide and leaves any modal run going.
  std::function<bool()> close_;
  // Asked first when the window manager's close button is used; false stops it before Close is
  // reached.
  std::function<bool()> closeCommand_;
  std::function<bool(Point)> motion_;
  // Owned here and unref'd in the destructor.
  GtkEventController* motionController_ = nullptr;
  GtkGesture* pressGesture_ = nullptr;
  std::function<bool(MouseButton)> buttonDown_;
  std::function<bool(unsigned)> keyDown_;
  std::function<void()> hostDestroyed_;
  NotifyQueue notifications_;
  HostEmbedding embedding_;
  // Non-null only while ShowModal runs, so EndModal does nothing outside a modal run.
  GMainLoop* modal_ = nullptr;
  // Reset to kModalClosed at the start of each run, which is the result when nothing calls
  // EndModal with another value.
  int modalResult_ = 0;
};

}  // namespace platform::gtk
