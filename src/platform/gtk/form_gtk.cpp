// Top-level windows on GTK: showing, closing, covering the monitor, modal runs and input.
#include "platform/gtk/form_gtk.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>

#include "platform/gtk/form_style.h"
#include "platform/gtk/key_codes.h"
#include "platform/gtk/widget_support.h"

namespace platform::gtk {

FormGtk::FormGtk(AppLoop& app, platform::Window* owner, WindowBorder border)
    : app_(app), owner_(owner) {
  window_.set_decorated(border != WindowBorder::None);
  window_.set_resizable(false);
  window_.get_style_context()->add_class(kFormStyleClass);
  if (auto* parent = dynamic_cast<FormGtk*>(owner)) window_.set_transient_for(parent->window_);
  window_.add(children_);
  children_.show();
  window_.signal_delete_event().connect([this](GdkEventAny*) { return OnDelete(); });
  window_.signal_realize().connect([this] { ApplyPointer(window_, pointer_); });
  window_.signal_configure_event().connect(
      [this](GdkEventConfigure* event) {
        bounds_ = {event->x, event->y, event->width, event->height};
        return false;
      },
      false);
  ConnectInput();
}

FormGtk::~FormGtk() {
  g_object_unref(pressGesture_);
  g_object_unref(motionController_);
}

// The pointer and buttons are watched in the capture phase: the window sees them before any
// control inside it, including web views that would otherwise keep them to themselves.
void FormGtk::ConnectInput() {
  window_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::KEY_PRESS_MASK |
                     Gdk::STRUCTURE_MASK);
  GtkWidget* widget = GTK_WIDGET(window_.gobj());
  motionController_ = gtk_event_controller_motion_new(widget);
  gtk_event_controller_set_propagation_phase(motionController_, GTK_PHASE_CAPTURE);
  g_signal_connect(motionController_, "motion", G_CALLBACK(&FormGtk::OnCapturedMotion), this);
  pressGesture_ = gtk_gesture_multi_press_new(widget);
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(pressGesture_), 0);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(pressGesture_),
                                             GTK_PHASE_CAPTURE);
  g_signal_connect(pressGesture_, "pressed", G_CALLBACK(&FormGtk::OnCapturedPress), this);
  // Connected before the default handler, so the window sees keys before its focused control.
  window_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        unsigned key = VirtualKeyFromKeyval(event->keyval);
        return key != 0 && keyDown_ && keyDown_(key);
      },
      false);
}

void FormGtk::OnCapturedMotion(GtkEventControllerMotion*, double x, double y, gpointer self) {
  auto* form = static_cast<FormGtk*>(self);
  if (!form->motion_) return;
  // The position is the window's own; the handler wants it on the screen.
  int left = 0, top = 0;
  if (Glib::RefPtr<Gdk::Window> own = form->window_.get_window()) own->get_origin(left, top);
  form->motion_({left + static_cast<int>(x), top + static_cast<int>(y)});
}

void FormGtk::OnCapturedPress(GtkGestureMultiPress* gesture, int presses, double, double,
                              gpointer self) {
  static constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle,
                                             MouseButton::Right};
  auto* form = static_cast<FormGtk*>(self);
  const unsigned button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
  bool handled = false;
  if (presses == 1 && form->buttonDown_ && button >= 1 && button <= 3) {
    handled = form->buttonDown_(kButtons[button - 1]);
  }
  // A claimed press goes no further; a denied one reaches the control under the pointer.
  gtk_gesture_set_state(GTK_GESTURE(gesture),
                        handled ? GTK_EVENT_SEQUENCE_CLAIMED : GTK_EVENT_SEQUENCE_DENIED);
}

void FormGtk::SetFocus() {
  window_.present();
}

void FormGtk::SendChar(unsigned code) {
  Gtk::Widget* focus = window_.get_focus();
  SendCharTo(focus ? *focus : window_, code);
}

void FormGtk::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  // The window is not resizable, so it takes the size its content asks for.
  children_.set_size_request(bounds.width, bounds.height);
  window_.move(bounds.left, bounds.top);
  window_.resize(bounds.width, bounds.height);
}

void FormGtk::SetVisible(bool visible) {
  if (visible) {
    window_.show();
  } else {
    window_.hide();
  }
}

void FormGtk::SetPointer(PointerShape shape) {
  pointer_ = shape;
  ApplyPointer(window_, shape);
}

bool FormGtk::OnDelete() {
  if (!closeCommand_ || closeCommand_()) Close();
  return true;  // the window is only ever hidden here; its owner destroys it
}

void FormGtk::Close() {
  if (close_ && !close_()) return;
  window_.hide();
  EndModal(kModalClosed);
}

// Without a window manager fullscreen() does nothing, so the window also places itself.
void FormGtk::CoverMonitor() {
  Glib::RefPtr<Gdk::Display> display = window_.get_display();
  Glib::RefPtr<Gdk::Monitor> monitor = display->get_primary_monitor();
  if (!monitor) monitor = display->get_monitor(0);
  Gdk::Rectangle area(0, 0, 0, 0);
  if (monitor) monitor->get_geometry(area);
  window_.set_decorated(false);
  SetBounds({0, 0, area.get_width(), area.get_height()});
  window_.fullscreen();
}

int FormGtk::ShowModal() {
  auto* owner = dynamic_cast<FormGtk*>(owner_);
  if (owner) owner->SetEnabled(false);
  window_.set_modal(true);
  window_.show();
  modalResult_ = kModalClosed;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  modal_ = loop;
  app_.RunNested(loop);
  modal_ = nullptr;
  g_main_loop_unref(loop);
  window_.set_modal(false);
  window_.hide();
  if (owner) owner->SetEnabled(true);
  return modalResult_;
}

void FormGtk::EndModal(int result) {
  if (!modal_) return;
  modalResult_ = result;
  app_.QuitNested(modal_);
}

bool FormGtk::EmbedInto(std::uint64_t hostWindowId) {
  window_.set_decorated(false);
  gtk_widget_realize(GTK_WIDGET(window_.gobj()));
  bool embedded = embedding_.Embed(
      window_.get_window()->gobj(), hostWindowId, [this](Size size) { ResizeTo(size); },
      [this] {
        if (hostDestroyed_) hostDestroyed_();
      });
  if (!embedded) return false;
  ResizeTo(embedding_.HostSize());
  window_.show();
  return true;
}

void FormGtk::ResizeTo(Size size) {
  SetBounds({0, 0, size.width, size.height});
  window_.get_window()->move_resize(0, 0, size.width, size.height);
}

}  // namespace platform::gtk
